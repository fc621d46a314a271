#!/usr/bin/env bash
# The rain program's own processor use at 25 frames per second, 640 x 480, shown full screen
# in an Xvfb server of 800 x 600: /usr/bin/time over the whole run, and the share of one core
# over the 20 s after the welcome box.
#
#   scripts/bench-drizel-cpu.sh [BUILD_DIR]     (default build/ci)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/help.sh"
answer_help "$0" "$@"
source "$root/scripts/lib/x_server.sh"
build="$(cd "${1:-$root/build/ci}" && pwd)"
program="$build/app/drizel"
cmake --build "$build" --target drizel >/dev/null
work="$(mktemp -d)"
trap 'x_server_stop; rm -rf "$work"' EXIT
cp "$root/assets/letters4.pcx" "$root/assets/Fonts.fnt" "$root/assets/Arrow.spr" "$work/"

x_server_start 800x600
cd "$work"
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy /usr/bin/time -o "$work/time" \
  -f "whole run: %e s, user %U s, system %S s, %P of one core" "$program" 640 480 25 &
timed=$!
box=$(wait_for_box Welcome)
sleep 0.3
xdotool key --window "$box" Return
sleep 1
pid=$(pgrep -n -P "$timed")
first=$(awk '{print $14 + $15}' "/proc/$pid/stat")
sleep 20
last=$(awk '{print $14 + $15}' "/proc/$pid/stat")
echo "after the welcome box: $((last - first)) centiseconds in 20 s, $(((last - first) / 20)) % of one core"
window=$(wait_for_window 'Brightpane Drizel')
xdotool windowfocus --sync "$window"
xdotool keydown Escape
sleep 0.5
xdotool keyup Escape
wait "$timed"
cat "$work/time"
