#!/usr/bin/env bash
# The rain program's own processor use at 25 frames per second, 640 x 480, shown full screen
# in an Xvfb server of 800 x 600: /usr/bin/time over the whole run, and the share of one core
# over the 20 s after the welcome box.
#
#   scripts/bench-drizel-cpu.sh [BUILD_DIR]     (default build/ci)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/ci}" && pwd)"
cmake --build "$build" --target drizel >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$root/assets/letters4.pcx" "$root/assets/Fonts.fnt" "$root/assets/Arrow.spr" "$work/"

cat >"$work/in-x.sh" <<'INNER'
set -eu
program=$1 work=$2
openbox >/dev/null 2>&1 &
openbox_pid=$!
for _ in $(seq 100); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
cd "$work"
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy /usr/bin/time -o "$work/time" \
  -f "whole run: %e s, user %U s, system %S s, %P of one core" "$program" 640 480 25 &
timed=$!
for _ in $(seq 100); do
  box=$(xwininfo -root -tree | grep -F '"Welcome": ' | awk '{print $1}' | head -n 1)
  [ -n "$box" ] && break
  sleep 0.1
done
sleep 0.3
xdotool key --window "$box" Return
sleep 1
pid=$(pgrep -n -f "$program 640 480 25")
first=$(awk '{print $14 + $15}' "/proc/$pid/stat")
sleep 20
last=$(awk '{print $14 + $15}' "/proc/$pid/stat")
echo "after the welcome box: $(( last - first )) centiseconds in 20 s, $(( (last - first) / 20 )) % of one core"
window=$(xdotool search --name '^Brightpane Drizel$' | head -n 1)
xdotool windowfocus --sync "$window"
xdotool keydown Escape
sleep 0.5
xdotool keyup Escape
wait "$timed"
kill "$openbox_pid"
cat "$work/time"
INNER
xvfb-run -a -s "-screen 0 800x600x24 -nolisten tcp" bash "$work/in-x.sh" "$build/app/drizel" "$work"
