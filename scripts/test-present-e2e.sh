#!/usr/bin/env bash
# End-to-end test of how the rain program's frames reach an X server without a graphics card
# (Xvfb): the automatic choice takes the window surface without loading any GL driver (the
# process maps no libGL, libgallium or llvmpipe, while the texture named does).
#
#   scripts/test-present-e2e.sh [BUILD_DIR]     (default build/ci; builds drizel there)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/help.sh"
answer_help "$0" "$@"
build="$(cd "${1:-$root/build/ci}" && pwd)"
cmake --build "$build" --target drizel >/dev/null
program="$build/app/drizel"
source "$root/scripts/lib/x_server.sh"
work="$(mktemp -d)"
trap 'x_server_stop; rm -rf "$work"' EXIT
cp "$root/assets/letters4.pcx" "$root/assets/Fonts.fnt" "$root/assets/Arrow.spr" "$work/"

set +e
source "$root/scripts/lib/checks.sh"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

# Starts the rain with the arguments given, without its Welcome box, and waits until it
# shows rain; sets pid.
start() {
  (cd "$work" && exec "$program" --no-welcome "$@") >"$work/out" 2>"$work/err" &
  pid=$!
  wait_for_window 'Brightpane Drizel' >/dev/null && wait_for_glyphs "$work/started.png" G >/dev/null
}

# Ends the rain and checks that it ended with 0.
stop() {
  kill -TERM "$pid" 2>/dev/null
  wait_for_exit "$pid"
  [ "$exit_code" = 0 ] || fail "$1: exit code $exit_code after SIGTERM"
}

# The GL libraries that process $1 has mapped, one a line.
gl_libraries() {
  awk '{print $6}' "/proc/$1/maps" | grep -E 'libGL|libgallium|llvmpipe|swrast_dri' | sort -u
}

# 1. No GL driver is loaded where it would draw in software; the texture named loads one.
x_server_start 1920x1080 || exit 1
start 640 480 25
mapped=$(gl_libraries "$pid")
[ -z "$mapped" ] && ok "the automatic choice maps no GL library" ||
  fail "the automatic choice maps GL libraries:" $mapped
stop "automatic"
ZOLT_PRESENT=texture start 640 480 25
mapped=$(gl_libraries "$pid")
[ -n "$mapped" ] && ok "the texture named maps a GL driver (the check sees one)" ||
  fail "the texture named maps no GL library: the check cannot see one"
stop "ZOLT_PRESENT=texture"
x_server_stop

if [ "$failures" = 0 ]; then
  echo "presentation end-to-end: all passed"
else
  sed 's/^/  | /' "$work/err" >&2
  echo "presentation end-to-end: FAILED" >&2
  exit 1
fi
