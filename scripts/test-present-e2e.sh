#!/usr/bin/env bash
# End-to-end test of how the rain program's frames reach an X server without a graphics card
# (Xvfb): the automatic choice takes the window surface without loading any GL driver (the
# process maps no libGL, libgallium or llvmpipe, while the texture named does) and, without a
# session bus, starts none; frames shown at a whole ratio are scaled by the X server to the
# very pixels of the program's own scaler (display_e2e's test at 2, 3 and 4 times, through the
# server and through the surface named, on screens of 24 and 16 bits); --root on a 3840 x 2160 screen (zoom 4 by itself) shows exact
# 4 x 4 blocks, scaled by the server (the 33 MB window surface is never written); a host window
# destroyed under the server's scaling ends the run with 0 and no message.
#
#   scripts/test-present-e2e.sh [BUILD_DIR]     (default build/ci; builds drizel and
#                                                display_e2e there)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/help.sh"
answer_help "$0" "$@"
build="$(cd "${1:-$root/build/ci}" && pwd)"
cmake --build "$build" --target drizel display_e2e >/dev/null
program="$build/app/drizel"
source "$root/scripts/lib/x_server.sh"
work="$(mktemp -d)"
trap 'x_server_stop; rm -rf "$work"' EXIT
cp "$root/assets/letters4.pcx" "$root/assets/Fonts.fnt" "$root/assets/Arrow.spr" "$work/"

set +e
source "$root/scripts/lib/checks.sh"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

# Starts the rain with the arguments given, without its Welcome box, and waits until it
# shows rain (its screenshot in started.png); sets pid.
start() {
  (cd "$work" && exec "$program" --no-welcome "$@") >"$work/out" 2>"$work/err" &
  pid=$!
  wait_for_glyphs "$work/started.png" G >/dev/null
}

# Starts the rain in the window $1 of another program with the arguments after it, and waits
# until it has taken the window; sets pid.
start_in_host() {
  local host_window=$1
  shift
  (cd "$work" && exec "$program" --no-welcome "$@") >"$work/out" 2>"$work/err" &
  pid=$!
  wait_for_window_taken "$pid" "$host_window"
}

# Ends the rain and checks that it ended by the signal.
stop() {
  kill -TERM "$pid" 2>/dev/null
  wait_for_exit "$pid"
  [ "$exit_code" = 143 ] || fail "$1: exit code $exit_code after SIGTERM"
}

# The GL libraries that process $1 has mapped, one a line.
gl_libraries() {
  awk '{print $6}' "/proc/$1/maps" | grep -E 'libGL|libgallium|llvmpipe|swrast_dri' | sort -u
}

# 1. No GL driver is loaded where it would draw in software; the texture named loads one.
#    Without a session bus no bus is started for the program (a dbus-launch on the PATH
#    that notes being run is not run).
x_server_start 1920x1080 || exit 1
mkdir -p "$work/bin"
printf '#!/bin/sh\ntouch "%s"\nexit 1\n' "$work/bus-started" >"$work/bin/dbus-launch"
chmod +x "$work/bin/dbus-launch"
(cd "$work" && exec env -u DBUS_SESSION_BUS_ADDRESS -u XDG_RUNTIME_DIR PATH="$work/bin:$PATH" \
  "$program" --no-welcome 640 480 25) >"$work/out" 2>"$work/err" &
pid=$!
wait_for_glyphs "$work/started.png" G >/dev/null
mapped=$(gl_libraries "$pid")
[ -z "$mapped" ] && ok "the automatic choice maps no GL library" ||
  fail "the automatic choice maps GL libraries:" $mapped
[ ! -e "$work/bus-started" ] && ok "no session bus is started without one" ||
  fail "dbus-launch was run to start a session bus"
stop "automatic"
ZOLT_PRESENT=texture start 640 480 25
mapped=$(gl_libraries "$pid")
[ -n "$mapped" ] && ok "the texture named maps a GL driver (the check sees one)" ||
  fail "the texture named maps no GL library: the check cannot see one"
stop "ZOLT_PRESENT=texture"
x_server_stop

# 2. Whole ratios through the server and through the surface named: the scaler's pixels, on a
#    screen of 24 bits a pixel and on one of 16.
for screen in 1024x768 1024x768x16; do
  x_server_start "$screen" || exit 1
  for present in automatic surface; do
    what="display_e2e's whole ratios on $screen, ZOLT_PRESENT=${present/automatic/}"
    if (cd "$work" && ZOLT_PRESENT=${present/automatic/} timeout 120 "$build/tests/display/display_e2e" \
      --fullscreen --gtest_filter='*WindowAppears*:*WholeRatios*' >"$work/e2e.out" 2>&1); then
      ok "$what"
    else
      fail "$what"
      sed 's/^/  | /' "$work/e2e.out" >&2
    fi
  done
  x_server_stop
done

# 3. --root on a 3840 x 2160 screen (its automatic zoom is 4): every 4 x 4 block of the
#    screen is one colour (the picture sampled once per block and enlarged again is the
#    picture), rain is shown, and the program's shared memory holds the frame, not the screen.
x_server_start 3840x2160 || exit 1
if start --root 640 480 25 && cp "$work/started.png" "$work/root.png"; then
  ok "--root at 3840 x 2160 shows rain"
else
  fail "--root at 3840 x 2160 shows no rain"
fi
blocks=$(convert "$work/root.png" -sample 25% -sample 400% "$work/blocks.png" &&
  compare -metric AE "$work/root.png" "$work/blocks.png" null: 2>&1)
[ "$blocks" = 0 ] && ok "--root at 4K: exact 4 x 4 blocks" ||
  fail "--root at 4K: $blocks pixels unlike their block"
shared=$(awk '/^RssShmem:/ {print $2}' "/proc/$pid/status")
[ "${shared:-0}" -lt 8192 ] && ok "--root at 4K: $shared kB of shared memory (the server scales)" ||
  fail "--root at 4K: $shared kB of shared memory, the screen's size: the program scaled"
stop "--root at 4K"

# 4. The window of another program destroyed while the server scales frames into it.
xmessage -title host -geometry 2000x1500+60+60 host &
host=$!
top=$(poll_until_found sh -c "xwininfo -root -tree | awk '\$2 == \"\\\"host\\\":\" {print \$1; exit}'")
start_in_host "$top" --window-id "$top" --zoom 2
shared=$(awk '/^RssShmem:/ {print $2}' "/proc/$pid/status")
[ "${shared:-0}" -lt 6144 ] && ok "--window-id --zoom 2: the server scales ($shared kB shared)" ||
  fail "--window-id --zoom 2: $shared kB of shared memory, the window's size: the program scaled"
kill "$host"
wait "$host" 2>/dev/null
wait_for_exit "$pid"
if [ "$exit_code" = 0 ] && [ ! -s "$work/err" ]; then
  ok "a host window destroyed under the server's scaling ends the run with 0 and no message"
else
  fail "a host window destroyed under the server's scaling: exit code $exit_code, $(head -c 300 "$work/err")"
fi
x_server_stop

if [ "$failures" = 0 ]; then
  echo "presentation end-to-end: all passed"
else
  sed 's/^/  | /' "$work/err" >&2
  echo "presentation end-to-end: FAILED" >&2
  exit 1
fi
