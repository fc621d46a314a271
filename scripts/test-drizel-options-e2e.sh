#!/usr/bin/env bash
# End-to-end test of the rain program's window and look options on the SDL back end, in an
# Xvfb server of its own with the openbox window manager, checked on screenshots by numbers:
# --window gives a window smaller than the screen with green glyphs and F11 makes it full
# screen; --window-id draws into a window of another program (xmessage), follows its size,
# and SIGTERM ends the run by that signal, while an id of no window ends it with 1; the host
# window destroyed ends the run with 0 and no message, grown to 32767 x 32767 with 1; --root draws on
# the root window; --colour red gives red glyphs; --zoom 2 shows every frame pixel as a sharp
# 2 x 2 block; --aspect keep gives black bars; the pointer is hidden over the full-screen rain
# and a saver window, stays over a plain window and shows again after the run.
#
#   scripts/test-drizel-options-e2e.sh [BUILD_DIR]     (default build/ci; builds drizel there)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/e2e.sh"
e2e_begin "$0" "${1:-}" drizel

# The checks below count their failures themselves and go on after one.
set +e

x_server_start 1024x768 || exit 1
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

# The area WIDTH HEIGHT X Y as a screenshot's WIDTHxHEIGHT+X+Y.
area() {
  echo "${1}x${2}+${3}+${4}"
}

# True when the window $1 is wider than $2 and higher than $3.
window_larger_than() {
  local w h x y
  read -r w h x y <<<"$(geometry_of "$1")"
  [ "$w" -gt "$2" ] && [ "$h" -gt "$3" ]
}

# The id of the top-level xmessage window with the title $1, when there is one.
xmessage_window() {
  xwininfo -root -tree | awk -v t="\"$1\":" '$2 == t {print $1; exit}'
}

# True when the pointer shows (pointer_shows) or is hidden (pointer_hidden).
pointer_shows() {
  [ "$(pointer_pixels)" -gt 0 ]
}
pointer_hidden() {
  [ "$(pointer_pixels)" = 0 ]
}

# Prints how many pixels of the current pointer's image are not transparent (XFixes).
pointer_pixels() {
  python3 - <<'PYTHON'
import ctypes, ctypes.util
x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
xfixes = ctypes.CDLL(ctypes.util.find_library("Xfixes"))
x11.XOpenDisplay.restype = ctypes.c_void_p
class CursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort),
                ("height", ctypes.c_ushort), ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]
xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(CursorImage)
xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
image = xfixes.XFixesGetCursorImage(x11.XOpenDisplay(None)).contents
count = image.width * image.height
print(sum(1 for i in range(count) if (image.pixels[i] >> 24) & 0xFF))
PYTHON
}

# 1. A window of the frame's size at a place the window manager picks; F11 makes it full
#    screen. The pointer is hidden over the full-screen rain.
start_rain --window --no-welcome 640 480 25
if rain=$(wait_for_window "Brightpane Drizel"); then
  read -r w h x y <<<"$(geometry_of "$rain")"
  if [ "$w" = 640 ] && [ "$h" = 480 ]; then ok "--window gives a 640 x 480 window"; else
    fail "--window gives a window of $w x $h"
  fi
  if colours=$(wait_for_glyphs "$work/window.png" G "$(area "$w" "$h" "$x" "$y")"); then
    ok "green glyphs in the window ($colours)"
  else
    fail "no green glyphs in the window ($colours)"
  fi
  xdotool mousemove $((x + w / 2)) $((y + h / 2))
  wait_until 3 pointer_shows && ok "the pointer stays over a plain window" ||
    fail "no pointer over the window"
  xdotool key --window "$rain" F11
  if wait_until 5 window_size_is "$rain" 1024 768; then ok "F11 makes the window full screen"; else
    fail "after F11 the window is $(geometry_of "$rain")"
  fi
  if colours=$(wait_for_glyphs "$work/full.png" G); then ok "green glyphs over the screen ($colours)"; else
    fail "no green glyphs over the screen after F11 ($colours)"
  fi
  xdotool mousemove 512 384
  if wait_until 3 pointer_hidden; then ok "the pointer is hidden over the full-screen rain"; else
    fail "the pointer shows $(pointer_pixels) pixels over the full-screen rain"
  fi
  xdotool key --window "$rain" alt+Return
  if wait_until 5 window_size_is "$rain" 640 480; then ok "Alt+Return gives the window back"; else
    fail "after Alt+Return the window is $(geometry_of "$rain")"
  fi
else
  fail "--window: no window"
fi
stop_rain
[ "$code" = 143 ] && ok "SIGTERM ends a windowed run by SIGTERM" || fail "SIGTERM: exit code $code"
xdotool mousemove 5 5
wait_until 3 pointer_shows && ok "the pointer shows again after the run" ||
  fail "the pointer stays hidden"

# 2. The rain in a window of another program, ended by SIGTERM. xmessage fills its window with
#    widgets of their own, so the rain goes into its text area.
xmessage -title "host" -geometry 500x300+50+50 "a window of another program" &
host=$!
top=$(poll_until_found xmessage_window "host")
text=$(xwininfo -tree -id "$top" | awk '/^ +0x/ && $NF ~ /^\+/ {print $1}' | sed -n 2p)
if [ -n "$text" ]; then
  read -r w h x y <<<"$(geometry_of "$text")"
  start_rain --window-id "$text"
  # Its left edge holds a scroll bar of the other program.
  if colours=$(wait_for_glyphs "$work/host.png" G "$(area $((w - 20)) "$h" $((x + 20)) "$y")"); then
    ok "green glyphs inside the other program's window $text ($colours)"
  else
    fail "no green glyphs inside the other program's window ($colours)"
  fi
  xwininfo -root -tree | grep -F '"Welcome": ' >/dev/null && fail "a Welcome box in saver use"
  xdotool mousemove $((x + w / 2)) $((y + h / 2))
  wait_until 3 pointer_hidden && ok "the pointer is hidden over the saver window" ||
    fail "the pointer shows $(pointer_pixels) pixels over the saver window"
  # The frame follows the window: after the other program's window grew, the rain fills the
  # part that was not there before.
  xdotool windowsize "$top" 800 560
  wait_until 5 window_larger_than "$text" "$w" "$h"
  read -r w2 h2 x2 y2 <<<"$(geometry_of "$text")"
  if [ "$w2" -gt "$w" ] &&
    colours=$(wait_for_glyphs "$work/grown.png" G "$(area $((w2 - w)) $((h2 - h)) $((x2 + w)) $((y2 + h)))"); then
    ok "the rain follows the window from $w x $h to $w2 x $h2 ($colours)"
  else
    fail "the rain does not follow the window from $w x $h to $w2 x $h2 ($colours)"
  fi
  stop_rain TERM
  [ "$code" = 143 ] && ok "SIGTERM ends the run in that window by SIGTERM" || fail "--window-id: exit code $code"
  [ -s "$work/err" ] && fail "--window-id wrote: $(cat "$work/err")"
else
  fail "no xmessage window to draw into"
fi
kill "$host" 2>/dev/null
wait "$host" 2>/dev/null

# A window id that names no window ends the run with 1 and says so.
code=0
timeout 10 "$program" --window-id 0x7777777 >/dev/null 2>"$work/err" || code=$?
if [ "$code" = 1 ] && grep -q "there is no X window 0x7777777" "$work/err"; then
  ok "a window id of no window ends the run with 1"
else
  fail "a window id of no window: exit code $code, $(cat "$work/err")"
fi

# The window of another program destroyed under the rain (its owner killed): the run ends as
# the close button ends it, with 0 and nothing on standard error, whichever way frames are
# presented; a window grown past what the presentation can hold ends it with one line.
host_window() {
  xmessage -title "$1" -geometry 400x300+60+60 "$1" &
  host=$!
  top=$(poll_until_found xmessage_window "$1")
}
for present in texture surface; do
  host_window "host-$present"
  if [ "$present" = texture ]; then
    XSCREENSAVER_WINDOW=$top ZOLT_PRESENT=$present start_rain_in_host "$top" --no-welcome
  else
    ZOLT_PRESENT=$present start_rain_in_host "$top" --no-welcome --window-id "$top"
  fi
  kill "$host"
  wait "$host" 2>/dev/null
  wait_for_exit "$pid"
  if [ "$exit_code" = 0 ] && [ ! -s "$work/err" ]; then
    ok "a destroyed host window ends the run with 0 and no message ($present)"
  else
    fail "a destroyed host window ($present): exit code $exit_code, $(head -c 300 "$work/err")"
  fi
done
host_window "host-grown"
start_rain_in_host "$top" --no-welcome --zoom 2 --window-id "$top"
xdotool windowsize "$top" 32767 32767
wait_for_exit "$pid"
if [ "$exit_code" = 1 ] && grep -q "cannot show frames of 16383 x 16383 pixels" "$work/err"; then
  ok "a host window grown to 32767 x 32767 ends the run with 1: $(cat "$work/err")"
else
  fail "a host window grown to 32767 x 32767: exit code $exit_code, $(head -c 300 "$work/err")"
fi
kill "$host" 2>/dev/null
wait "$host" 2>/dev/null

# 3. The root window, as a screensaver's.
start_rain --root
if colours=$(wait_for_glyphs "$work/root.png" G); then ok "--root draws green glyphs ($colours)"; else
  fail "--root shows no green glyphs ($colours)"
fi
stop_rain TERM
[ "$code" = 143 ] && ok "SIGTERM ends the root window's run by SIGTERM" || fail "--root: exit code $code"

# 4. --colour red turns the glyphs red.
start_rain --no-welcome --colour red
if colours=$(wait_for_glyphs "$work/red.png" R); then ok "--colour red gives red glyphs ($colours)"; else
  fail "--colour red: not red ($colours)"
fi
stop_rain

# 5. --zoom 2: every pixel of the 512 x 384 frame is a 2 x 2 block of the screen, with no
#    blended pixels at the glyphs' edges; the stretched 640 x 480 frame is not.
blocks_differ() {
  convert "$1" -sample 50% -sample 200% "$work/blocks.png"
  compare -metric AE -fuzz 3% "$1" "$work/blocks.png" null: 2>&1 | cut -d' ' -f1
}
start_rain --no-welcome --zoom 2 640 480 0
wait_for_glyphs "$work/zoom.png" G >/dev/null
stop_rain
start_rain --no-welcome 640 480 0
wait_for_glyphs "$work/stretched.png" G >/dev/null
stop_rain
zoomed=$(blocks_differ "$work/zoom.png")
stretched=$(blocks_differ "$work/stretched.png")
lit=$(convert "$work/zoom.png" -threshold 10% -format '%[fx:mean*w*h]' info:)
if [ "$zoomed" -lt 100 ] && [ "$stretched" -gt 10000 ] && awk -v l="$lit" 'BEGIN { exit !(l > 10000) }'; then
  ok "--zoom 2 shows sharp 2 x 2 pixels ($zoomed pixels off, $stretched when stretched)"
else
  fail "--zoom 2: $zoomed pixels off the 2 x 2 blocks ($stretched when stretched, $lit lit)"
fi

# 6. --aspect keep in a window made wider than the frame's shape: black bars left and right,
#    the rain between them.
start_rain --window --aspect keep --no-welcome 640 480 0
if rain=$(wait_for_window "Brightpane Drizel"); then
  xdotool windowsize "$rain" 900 400
  wait_until 5 window_size_is "$rain" 900 400
  read -r w h x y <<<"$(geometry_of "$rain")"
  # 640 x 480 in 900 x 400 is 533 x 400 with bars of 183 and 184 pixels: a frame at the new
  # size, with the rain in the middle and nothing lit in the left bar.
  kept_with_bars() {
    screenshot "$work/kept.png" "$(area "$w" "$h" "$x" "$y")"
    convert "$work/kept.png" -crop "170x${h}+0+0" +repage "$work/left-bar.png"
    convert "$work/kept.png" -crop "500x${h}+200+0" +repage "$work/middle.png"
    bar=$(convert "$work/left-bar.png" -threshold 5% -format '%[fx:mean]' info:)
    colours=$(shows_glyphs_in "$work/middle.png" G) && awk -v b="$bar" 'BEGIN { exit !(b == 0) }'
  }
  if [ "$w" = 900 ] && wait_until 5 kept_with_bars; then
    ok "--aspect keep gives black bars beside the rain ($colours)"
  else
    fail "--aspect keep: window $w x $h, bar lit $bar, middle $colours"
  fi
else
  fail "--aspect keep: no window"
fi
stop_rain

if [ "$failures" = 0 ]; then
  echo "drizel options end-to-end: all passed"
else
  echo "drizel options end-to-end: $failures FAILED" >&2
  exit 1
fi
