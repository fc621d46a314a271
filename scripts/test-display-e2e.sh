#!/usr/bin/env bash
# End-to-end test of the display on the SDL back end, in an Xvfb server of its own with the
# openbox window manager: window and title, the scaled frame in a screenshot, moves and size
# changes, keys, the close request, message boxes, the tone, through the window surface and
# through a texture, and through the surface of a 16-bit screen; then the runs that must fail
# without a display.
#
#   scripts/test-display-e2e.sh [BUILD_DIR]     (default build/ci; builds display_e2e there)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/help.sh"
answer_help "$0" "$@"
source "$root/scripts/lib/x_server.sh"
build="$(cd "${1:-$root/build/ci}" && pwd)"
cmake --build "$build" --target display_e2e >/dev/null
program="$build/tests/display/display_e2e"

work="$(mktemp -d)"
trap 'x_server_stop; rm -rf "$work"' EXIT
cd "$work"

source "$root/scripts/lib/checks.sh"
check() {  # check NAME EXPECTED_EXIT_CODE STDERR_PATTERN -- COMMAND...
  local name=$1 expected=$2 pattern=$3
  shift 4
  local code=0
  timeout 30 "$@" >"$work/out" 2>"$work/err" || code=$?
  if [ "$code" -ne "$expected" ] || { [ -n "$pattern" ] && ! grep -qE "$pattern" "$work/err"; }; then
    fail "$name (exit code $code, wanted $expected)"
    sed 's/^/  | /' "$work/out" "$work/err" >&2
  else
    ok "$name"
  fi
}

# The tests proper, full screen as the rain runs and then in a window, on each way of
# showing frames: the window surface (which this X server without a graphics card gets by
# itself) and the renderer's texture.
x_server_start 1024x768
status=0
for present in surface texture; do
  for mode in --fullscreen --windowed; do
    echo "==> ZOLT_PRESENT=$present display_e2e $mode"
    ZOLT_PRESENT=$present SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=disk \
      SDL_DISKAUDIOFILE="$work/tone-$present$mode.raw" timeout 120 "$program" "$mode" || status=1
  done
done
x_server_stop
# A screen of 16 bits a pixel, whose window surface takes two-byte pixels.
x_server_start 1024x768x16
for mode in --fullscreen --windowed; do
  echo "==> 16-bit screen: ZOLT_PRESENT=surface display_e2e $mode"
  ZOLT_PRESENT=surface SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=disk \
    SDL_DISKAUDIOFILE="$work/tone-16$mode.raw" timeout 120 "$program" "$mode" || status=1
done
x_server_stop
[ $status = 0 ] && ok "display tests under Xvfb" || fail "display tests under Xvfb"

# Without any display: SDL would fall back to a driver that shows nothing, which counts as
# no window; with the X11 driver chosen, SDL cannot start at all (no message queue).
check "no display reachable ends the run" 1 "^zolt: no window could be created" -- \
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$program" --open-only
grep -q "^Error DISPLAY ERROR ! No window could be created" ZOLT.LOG ||
  fail "no log entry for the missing window"
check "no video system ends the run with 254" 254 "no message queue" -- \
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$program" --open-only
# A driver the user chose counts as a window even though it shows nothing.
check "a chosen dummy driver opens" 0 "" -- \
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy "$program" --open-only
# A box that cannot be shown is written on standard error and answers as a failed box.
check "a box without a display goes to standard error" 0 "^Box Test: line one$" -- \
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy PATH=/nonexistent \
  "$program" --box-only
grep -q "^answer 65535$" "$work/out" || fail "a box that could not be shown did not answer 65535"

if [ "$failures" -ne 0 ]; then
  echo "display end-to-end: $failures failed" >&2
  exit 1
fi
echo "display end-to-end: all passed"
