#!/usr/bin/env bash
# Processor use of the rain program at 25 frames per second, 640 x 480 shown full screen in
# an Xvfb server of 800 x 600, beside xmatrix (the X11 rain of the xscreensaver hacks) in the
# same server at the same rate: the share of one core that each program and the X server
# take over 20 s, one program after the other. The rain runs through the automatic choice of
# presentation (the window surface in this server, which has no graphics card) with each
# filter, and through the texture.
#
#   scripts/bench-drizel-cpu.sh [BUILD_DIR]     (default build/ci)
#
# xmatrix is measured when installed; it is not needed by anything else, so setup.sh does
# not install it: sudo apt-get install xscreensaver-data-extra
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/help.sh"
answer_help "$0" "$@"
source "$root/scripts/lib/x_server.sh"
build="$(cd "${1:-$root/build/ci}" && pwd)"
program="$build/app/drizel"
xmatrix=/usr/libexec/xscreensaver/xmatrix
seconds=20
cmake --build "$build" --target drizel >/dev/null
work="$(mktemp -d)"
trap 'x_server_stop; rm -rf "$work"' EXIT
cp "$root/assets/letters4.pcx" "$root/assets/Fonts.fnt" "$root/assets/Arrow.spr" "$work/"

# Processor time of a process so far, in clock ticks (user and system).
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Measures process $2 and the X server over the measuring time and prints a line for $1.
measure() {
  local what=$1 pid=$2 hz own_first server_first own server
  hz=$(getconf CLK_TCK)
  own_first=$(ticks "$pid")
  server_first=$(ticks "$x_server_pid")  # the server that x_server_start started
  sleep "$seconds"
  own=$(($(ticks "$pid") - own_first))
  server=$(($(ticks "$x_server_pid") - server_first))
  awk -v w="$what" -v o="$own" -v s="$server" -v t="$seconds" -v hz="$hz" 'BEGIN {
    f = 100 / (t * hz)
    printf "%-34s own %5.1f %%   X server %5.1f %%   total %5.1f %% of one core\n",
      w, o * f, s * f, (o + s) * f }'
}

# The rain with the environment given, measured after its welcome box; Escape ends it.
measure_drizel() {
  local what=$1
  shift
  (cd "$work" && exec env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$@" "$program" 640 480 25) &
  local pid=$! window
  dismiss_box Welcome
  window=$(wait_for_window 'Brightpane Drizel')
  sleep 1
  measure "$what" "$pid"
  xdotool windowfocus --sync "$window"
  xdotool keydown Escape
  sleep 0.5
  xdotool keyup Escape
  wait "$pid"
}

x_server_start 800x600
measure_drizel "drizel (automatic, linear)"
measure_drizel "drizel (automatic, nearest)" ZOLT_SCALE=nearest
measure_drizel "drizel (texture, linear)" ZOLT_PRESENT=texture
if [ -x "$xmatrix" ]; then
  # Its delay in microseconds between frames gives about 25 frames per second here.
  "$xmatrix" -root -delay 38700 &
  pid=$!
  sleep 1
  measure "xmatrix (-root -delay 38700)" "$pid"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
else
  echo "xmatrix is not installed (sudo apt-get install xscreensaver-data-extra to compare)"
fi
