#!/usr/bin/env bash
# End-to-end test of how the rain looks on screens of every size, on the SDL back end in Xvfb
# servers of its own, measured on screenshots: --root at 1920 x 1080 and at 3840 x 2160 with
# openbox and --window-id in a 320 x 200 window (a screensaver's preview) give glyph columns
# that never meet and glyph rows that never run into each other, at a pitch of 24 pixels
# times the automatic zoom (48 on the 1080 screen, 96 at 4K, 24 in the preview); --window at
# 4K opens at twice the frame's size; full screen without a window manager covers a 3840 x
# 2160 screen; --colour white shows greys only; the bars of --aspect keep are black at 24 and
# at 16 bits.
#
#   scripts/test-drizel-look-e2e.sh [BUILD_DIR]     (default build/ci; builds drizel there)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/e2e.sh"
e2e_begin "$0" "${1:-}" drizel
host=
trap '[ -z "$host" ] || kill "$host" 2>/dev/null; e2e_end' EXIT

# The checks below count their failures themselves and go on after one.
set +e
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

# Starts the program with the arguments after $2 and waits until a screenshot of the area $2
# (WIDTHxHEIGHT+X+Y, or "" for the whole screen) into $work/shot.png shows its glyphs in the
# channel $1 (G, or any); in a window of its own, once that window is there.
start_in() {
  local channel=$1 area=$2
  shift 2
  launch "$@"
  case " $* " in
    *" --root "* | *" --window-id "*) ;;
    *) wait_for_window "Brightpane Drizel" >/dev/null || return 1 ;;
  esac
  wait_for_glyphs "$work/shot.png" "$channel" "$area" >/dev/null
}

# Sets the figures of rain_geometry.py for the picture $1 as shell variables.
measure() {
  convert "$1" -grayscale Brightness -depth 8 "pgm:$work/shot.pgm"
  figures=$(python3 "$root/scripts/lib/rain_geometry.py" "$work/shot.pgm")
  local name value pair
  for pair in $figures; do
    name=${pair%%=*} value=${pair#*=}
    printf -v "$name" '%s' "$value"
  done
}

# Checks the figures of the picture $1 for a frame of $2 columns at zoom $3: every column's
# glyphs (18 x 22 in cells of 20 x 24) stay in a stripe of their own, no run of lit rows is
# taller than one glyph, and the rows lie 24 x zoom apart.
check_rain() {
  local what=$1 columns_wanted=$2 zoom=$3
  measure "$work/shot.png"
  if [ "$columns" = "$columns_wanted" ] && [ "$widest" -le $((18 * zoom)) ] &&
    [ "$narrowest_gap" -ge $((2 * zoom)) ] && [ "$longest_run" -le $((22 * zoom)) ] &&
    [ "$pitch" = $((24 * zoom)) ]; then
    ok "$what: $columns columns that never meet, glyphs $common_run px high $pitch px apart ($figures)"
  else
    fail "$what: wanted $columns_wanted columns, glyphs at most $((22 * zoom)) px high $((24 * zoom)) px apart ($figures)"
  fi
}

# The largest difference between the channels of any pixel of the picture $1, 0 to 255.
channel_spread() {
  convert "$1" -depth 8 rgb:- | python3 -c '
import sys
data = sys.stdin.buffer.read()
r, g, b = data[0::3], data[1::3], data[2::3]
print(max(max(x, y, z) - min(x, y, z) for x, y, z in zip(r, g, b)))'
}

# 1. A 1920 x 1080 screen with openbox; the root window last, since it keeps the rain's last
#    frame after the run.
x_server_start 1920x1080 || exit 1

# A screensaver's preview: a window of 320 x 200 of another program; zoom 1, 15 columns.
python3 - >"$work/host-id" <<'PYTHON' &
import ctypes, ctypes.util, sys, time
x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + \
    [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
x11.XCreateSimpleWindow.restype = ctypes.c_ulong
x11.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
display = x11.XOpenDisplay(None)
window = x11.XCreateSimpleWindow(display, x11.XDefaultRootWindow(display), 100, 100, 320, 200,
                                 0, 0, 0)
x11.XMapWindow(display, window)
x11.XFlush(display)
print(hex(window), flush=True)
time.sleep(600)
PYTHON
host=$!
wait_until 5 test -s "$work/host-id"
preview=$(cat "$work/host-id")
if [ -n "$preview" ] && wait_until 5 window_viewable "$preview"; then
  read -r w h x y <<<"$(geometry_of "$preview")"
  if start_in G "${w}x${h}+${x}+${y}" --window-id "$preview"; then
    if [ "$w" = 320 ] && [ "$h" = 200 ]; then
      check_rain "--window-id in a 320 x 200 window" 15 1
    else
      fail "the preview window is $w x $h"
    fi
  else
    fail "--window-id in a 320 x 200 window: no rain"
  fi
  stop_rain
else
  fail "no 320 x 200 window to draw into"
fi
kill "$host" 2>/dev/null
wait "$host" 2>/dev/null
host=

# --colour white: greys only, every shade (a channel spread of at most two 6-bit green steps).
if start_in any "" --no-welcome --colour white; then
  spread=$(channel_spread "$work/shot.png")
  [ "$spread" -le 10 ] && ok "--colour white shows greys only (channels at most $spread apart)" ||
    fail "--colour white has pixels whose channels are $spread apart"
else
  fail "--colour white: no rain"
fi
stop_rain

# --aspect keep: the 640 x 480 frame in 1440 x 1080 at the middle, black bars of 240 beside it.
aspect_bars_black() {
  local width=$1 height=$2 bar=$3 depth=$4
  if start_in G "" --no-welcome --aspect keep 640 480 0; then
    screenshot "$work/left.png" "$((bar - 4))x${height}+0+0"
    screenshot "$work/right.png" "$((bar - 4))x${height}+$((width - bar + 4))+0"
    local colours
    colours=$(convert "$work/left.png" "$work/right.png" +append -depth 8 -unique-colors txt:- |
      awk 'NR > 1 {print $3}' | sort -u | tr '\n' ' ')
    if [ "$colours" = "#000000 " ]; then
      ok "--aspect keep at $depth bits: the bars are 0,0,0"
    else
      fail "--aspect keep at $depth bits: the bars hold $colours"
    fi
  else
    fail "--aspect keep at $depth bits: no rain"
  fi
  stop_rain
}
aspect_bars_black 1920 1080 240 24

# --root zooms by 2: a 960 x 540 frame of 45 columns, rows 48 px apart on the screen.
if start_in G "" --root; then
  check_rain "--root at 1920 x 1080" 45 2
else
  fail "--root at 1920 x 1080: no rain"
fi
stop_rain
x_server_stop

# 2. The same on a screen of 16 bits: the frame at 960 x 720 in 1280 x 720, bars of 160.
x_server_start 1280x720x16 || exit 1
aspect_bars_black 1280 720 160 16
x_server_stop

# 3. A 3840 x 2160 screen with openbox: --root zooms by 4 (45 columns, rows 96 px apart), and
#    --window opens at twice the frame's size.
x_server_start 3840x2160 || exit 1
if start_in G "1920x1080+0+0" --root; then
  check_rain "--root at 3840 x 2160 (its top left quarter)" 23 4
else
  fail "--root at 3840 x 2160: no rain"
fi
stop_rain
launch --window --no-welcome
if rain=$(wait_for_window "Brightpane Drizel"); then
  wait_until 5 window_size_is "$rain" 1280 960
  read -r w h x y <<<"$(geometry_of "$rain")"
  [ "$w" = 1280 ] && [ "$h" = 960 ] && ok "--window at 4K is 1280 x 960" ||
    fail "--window at 4K is $w x $h"
else
  fail "--window at 4K: no window"
fi
stop_rain
x_server_stop

# 4. Full screen without a window manager on a 3840 x 2160 screen: the window covers it all,
#    and the rain reaches every corner.
x_server_start 3840x2160 --no-window-manager || exit 1
# A whole 4K screen takes the longest to shoot and judge, so its first rain is given 30 s.
launch --no-welcome
if rain=$(wait_for_window "Brightpane Drizel") &&
  wait_for_glyphs "$work/shot.png" G "" 30 >/dev/null; then
  read -r w h x y <<<"$(geometry_of "$rain")"
  corners=0
  for corner in +0+0 +3440+0 +0+1760 +3440+1760; do
    wait_for_glyphs "$work/corner.png" G "400x400$corner" 5 >/dev/null && corners=$((corners + 1))
  done
  if [ "$w x $h at $x,$y" = "3840 x 2160 at 0,0" ] && [ "$corners" = 4 ]; then
    ok "full screen without a window manager covers 3840 x 2160, rain in all 4 corners"
  else
    fail "full screen without a window manager: $w x $h at $x,$y, rain in $corners corners"
  fi
else
  fail "full screen without a window manager: no rain ($(cat "$work/err"))"
fi
stop_rain

if [ "$failures" = 0 ]; then
  echo "drizel look end-to-end: all passed"
else
  echo "drizel look end-to-end: $failures FAILED" >&2
  exit 1
fi
