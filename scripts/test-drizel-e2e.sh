#!/usr/bin/env bash
# End-to-end test of the rain program on the SDL back end, in an Xvfb server of its own with
# the openbox window manager: the welcome box, green glyphs that move down, the keys Q, W and
# E, Escape and the close button, a tap of Escape and Escape while another key is held; a
# folder without the pointer file; a frame too wide for the display; a display that goes
# away under the running program; the rain through each way of showing frames.
#
#   scripts/test-drizel-e2e.sh [BUILD_DIR]     (default build/ci; builds drizel there)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/e2e.sh"
e2e_begin "$0" "${1:-}" drizel
assets="$root/assets"

# The checks below count their failures themselves and go on after one.
set +e

x_server_start 1024x768 || exit 1
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=disk

# A fresh folder with the program's three files, or with some of them.
folder() {
  local dir="$work/$1"
  shift
  mkdir -p "$dir"
  for name in "$@"; do cp "$assets/$name" "$dir/"; done
  echo "$dir"
}

# Starts the program in folder $1 with the remaining arguments, dismisses the welcome box and
# waits until the rain shows on the screen.
start() {
  local dir=$1
  shift
  (cd "$dir" && SDL_DISKAUDIOFILE="$dir/tone.raw" exec "$program" "$@") >"$dir/out" 2>"$dir/err" &
  pid=$!
  if ! dismiss_box Welcome; then fail "no welcome box, or it did not close"; return 1; fi
  if ! rain=$(wait_for_window 'Brightpane Drizel'); then fail "no rain window"; return 1; fi
  if ! means=$(wait_for_glyphs "$dir/started.png" G); then fail "no rain drawn ($means)"; return 1; fi
}

# Waits up to 10 s for the program to end and sets code to its exit code.
wait_for_end() {
  wait_for_exit "$pid"
  code=$exit_code
}

# Presses a key in the program's window and holds it for longer than a frame.
press() {
  xdotool windowfocus --sync "$rain" 2>/dev/null
  xdotool keydown "$1"
  sleep 0.7
  xdotool keyup "$1"
}

# Pixels that differ between two pictures after the first is moved down by $3 pixels.
difference_after_moving_down() {
  convert "$1" -roll "+0+$3" "$work/rolled.png"
  compare -metric AE -fuzz 15% "$work/rolled.png" "$2" null: 2>&1 | cut -d' ' -f1
}

# Two screenshots a frame apart (the second taken when the screen changed): the second shows
# green glyphs, and it matches the first moved down better than moved up or not moved.
expect_moving_green_glyphs() {
  local what=$1
  screenshot "$work/first.png"
  wait_for_frame_change "$work/first.png" "$work/second.png" || fail "$what: no new frame"
  if means=$(shows_glyphs_in "$work/second.png" G); then
    ok "$what: the screen shows green glyphs ($means)"
  else
    fail "$what: no green glyphs on the screen ($means)"
  fi
  best_down=999999999
  best_up=999999999
  for d in 8 16 24 32 40 48 56 64 72; do
    down=$(difference_after_moving_down "$work/first.png" "$work/second.png" "$d")
    up=$(difference_after_moving_down "$work/first.png" "$work/second.png" "-$d")
    [ "$down" -lt "$best_down" ] && best_down=$down
    [ "$up" -lt "$best_up" ] && best_up=$up
  done
  still=$(difference_after_moving_down "$work/first.png" "$work/second.png" 0)
  if [ "$best_down" -lt "$still" ] && [ "$best_down" -lt "$best_up" ]; then
    ok "$what: the glyphs move down (differences: moved down $best_down, up $best_up, still $still)"
  else
    fail "$what: the glyphs do not move down (moved down $best_down, up $best_up, still $still)"
  fi
}

# 1. The rain at 2 frames a second, so that each frame stays on the screen for a screenshot;
#    then the keys and Escape.
dir=$(folder run letters4.pcx Fonts.fnt Arrow.spr)
if start "$dir" 640 480 2; then
  expect_moving_green_glyphs "the rain"
  for key in q w e; do press "$key"; done
  press Escape
  wait_for_end
  [ "$code" = 0 ] && ok "Escape ends the run with 0" || fail "Escape: exit code $code"
  [ -e "$dir/ZOLT.LOG" ] && fail "a log was written: $(cat "$dir/ZOLT.LOG")" || ok "no log"
  [ -s "$dir/tone.raw" ] && ok "Q sounded the tone" || fail "no tone after Q"
fi

# 2. The close button (the window manager's close request) ends the run too.
dir=$(folder close letters4.pcx Fonts.fnt Arrow.spr)
if start "$dir"; then
  wmctrl -c "Brightpane Drizel"
  wait_for_end
  [ "$code" = 0 ] && ok "closing the window ends the run with 0" || fail "close: exit code $code"
fi

# 3. A tap (press and release in one message pump) of Escape ends the run.
dir=$(folder tap letters4.pcx Fonts.fnt Arrow.spr)
if start "$dir"; then
  xdotool key --window "$rain" Escape
  wait_for_end
  [ "$code" = 0 ] && ok "a tap of Escape ends the run with 0" || fail "Escape tap: exit code $code"
fi

# 4. Holding A, pressing Escape and releasing A, at 2 frames a second so that Escape's press
#    and A's release arrive in one pump: the release clears A's entry, not Escape's.
dir=$(folder hold letters4.pcx Fonts.fnt Arrow.spr)
if start "$dir" 640 480 2; then
  xdotool windowfocus --sync "$rain" 2>/dev/null
  xdotool keydown a
  sleep 0.3
  xdotool keydown Escape keyup a
  sleep 0.3
  xdotool keyup Escape
  wait_for_end
  [ "$code" = 0 ] && ok "A held, Escape, A released ends the run with 0" ||
    fail "A held, Escape, A released: exit code $code"
fi

# 5. A click outside the Welcome box leaves the box above the full-screen window and with the
#    keyboard: Return then dismisses it and the rain starts.
dir=$(folder click letters4.pcx Fonts.fnt Arrow.spr)
(cd "$dir" && exec "$program") >"$dir/out" 2>"$dir/err" &
pid=$!
# The window on top of the stacking order is the box $1.
box_on_top() {
  local top
  top=$(xprop -root _NET_CLIENT_LIST_STACKING | awk '{print $NF}')
  [ "$((top))" = "$(($1))" ]
}
if box=$(wait_for_box Welcome) && wait_until 5 window_viewable "$box"; then
  xdotool mousemove 40 700 click 1
  # Nothing is to happen: the box is watched for as long as a window manager takes to
  # raise a window.
  holds_for 0.5 box_on_top "$box" && ok "a click outside the Welcome box leaves it on top" ||
    fail "a click outside the Welcome box puts window $(xprop -root _NET_CLIENT_LIST_STACKING |
      awk '{print $NF}') above it"
  xdotool key Return
  if wait_until 5 box_gone Welcome; then
    ok "after a click outside the Welcome box, Return dismisses it"
  else
    fail "after a click outside the Welcome box, Return does not dismiss it"
  fi
  rain=$(wait_for_window 'Brightpane Drizel') && xdotool key --window "$rain" Escape
else
  fail "no welcome box"
fi
wait_for_end
[ "$code" = 0 ] || fail "click outside the box: exit code $code"

# 6. A termination request while the Welcome box is up ends the run by SIGTERM (a shell's 143)
#    and takes the box away; a hang-up during the rain ends it by SIGHUP (129), an interrupt
#    with 0.
dir=$(folder term-box letters4.pcx Fonts.fnt Arrow.spr)
(cd "$dir" && exec "$program") >"$dir/out" 2>"$dir/err" &
pid=$!
if box=$(wait_for_box Welcome) && wait_until 5 window_viewable "$box"; then
  kill -TERM "$pid"
  wait_for_end
  if [ "$code" = 143 ] && wait_until 5 box_gone Welcome; then
    ok "SIGTERM during the Welcome box ends the run by SIGTERM and the box goes"
  else
    fail "SIGTERM during the Welcome box: exit code $code"
  fi
else
  fail "no welcome box"
fi
dir=$(folder hup-rain letters4.pcx Fonts.fnt Arrow.spr)
if start "$dir"; then
  kill -HUP "$pid"
  wait_for_end
  [ "$code" = 129 ] && ok "SIGHUP during the rain ends the run by SIGHUP" || fail "SIGHUP: exit code $code"
fi
dir=$(folder int-rain letters4.pcx Fonts.fnt Arrow.spr)
if start "$dir"; then
  kill -INT "$pid"
  wait_for_end
  [ "$code" = 0 ] && ok "SIGINT during the rain ends the run with 0" || fail "SIGINT: exit code $code"
fi

# 7. Without the pointer file the run ends with 103 before any window, after its log entry.
dir=$(folder no-pointer letters4.pcx Fonts.fnt)
code=0
(cd "$dir" && timeout 10 "$program") >/dev/null 2>"$dir/err" || code=$?
if [ "$code" = 103 ] && grep -q "File : Arrow.spr" "$dir/ZOLT.LOG" && grep -q Arrow.spr "$dir/err"; then
  ok "a folder without Arrow.spr ends the run with 103"
else
  fail "without Arrow.spr: exit code $code"
fi

# 8. A frame wider than the renderer's textures is refused at start-up with one line when it
#    would be shown through a texture.
dir=$(folder too-wide letters4.pcx Fonts.fnt Arrow.spr)
code=0
(cd "$dir" && ZOLT_PRESENT=texture timeout 10 "$program" 16385 100) >/dev/null 2>"$dir/err" ||
  code=$?
if [ "$code" = 1 ] && [ "$(wc -l <"$dir/err")" = 1 ] &&
  grep -q "cannot show frames of 16385 x 100 pixels" "$dir/err"; then
  ok "a frame of 16385 x 100 is refused with one line"
else
  fail "a frame of 16385 x 100: exit code $code"
fi

x_server_stop

# 9. Without a window manager the full-screen window keeps its first size (640 x 480 in the
#    middle of the screen) and shows the whole frame in it: 30 columns of glyphs, not the
#    middle of a picture zoomed to the screen.
x_server_start 1024x768 --no-window-manager || exit 1
dir=$(folder no-wm letters4.pcx Fonts.fnt Arrow.spr)
if start "$dir"; then
  geometry=$(xwininfo -id "$rain" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /Width/ {w=$2} /Height/ {h=$2} END {print w "x" h "+" x "+" y}')
  import -window root -crop "$geometry" +repage "$work/no-wm.png"
  # Glyph columns: runs of pixel columns with any light in them.
  columns=$(convert "$work/no-wm.png" -colorspace gray -scale "x1!" -threshold 1% txt:- |
    awk -F'[ ,:]' 'NR > 1 { lit = ($0 ~ /white|FFFFFF/); if (lit && !last) runs++; last = lit }
      END { print runs + 0 }')
  if [ "$columns" -ge 26 ] && [ "$columns" -le 31 ]; then
    ok "without a window manager the $geometry window shows all $columns columns"
  else
    fail "without a window manager the $geometry window shows $columns columns, not 30"
  fi
  xdotool key --window "$rain" Escape
  wait_for_end
fi
x_server_stop

# 10. An X server that goes away under the running rain ends the run with 1 and one line.
dir=$(folder lost letters4.pcx Fonts.fnt Arrow.spr)
x_server_start 640x480 --no-window-manager || exit 1
(cd "$dir" && SDL_AUDIODRIVER=dummy exec "$program" --no-welcome) >/dev/null 2>"$dir/err" &
pid=$!
wait_for_glyphs "$work/lost.png" G >/dev/null || fail "no rain before the display went away"
x_server_stop
wait_for_exit "$pid" 5
code=$exit_code
if [ "$code" = 1 ] && grep -q "connection to the display was lost" "$dir/err"; then
  ok "a display that goes away ends the run with 1"
else
  fail "a display that goes away: exit code $code"
fi

# 11. The display going away while the Welcome box is up ends the run with 1 and its line
#     once (the box's own connection breaks too).
dir=$(folder lost-box letters4.pcx Fonts.fnt Arrow.spr)
x_server_start 640x480 --no-window-manager || exit 1
(cd "$dir" && SDL_AUDIODRIVER=dummy exec "$program") >/dev/null 2>"$dir/err" &
pid=$!
box=$(wait_for_box Welcome) && wait_until 5 window_viewable "$box" ||
  fail "no welcome box before the display went away"
x_server_stop
wait_for_exit "$pid" 5
code=$exit_code
if [ "$code" = 1 ] && [ "$(cat "$dir/err")" = "zolt: the connection to the display was lost" ]; then
  ok "a display that goes away during a box ends the run with 1 and one line"
else
  fail "a display that goes away during a box: exit code $code"
fi

# 12. Each way of showing frames, on a screen that is no whole multiple of the frame: the
#    window surface named (this X server without a graphics card gets it by itself in the
#    steps above), the renderer's texture, and the surface scaled nearest-neighbour.
x_server_start 800x600 || exit 1
for present in surface texture nearest; do
  if [ "$present" = nearest ]; then
    export ZOLT_PRESENT=surface ZOLT_SCALE=nearest
  else
    export ZOLT_PRESENT=$present
    unset ZOLT_SCALE
  fi
  what="ZOLT_PRESENT=$ZOLT_PRESENT${ZOLT_SCALE:+ ZOLT_SCALE=$ZOLT_SCALE}"
  dir=$(folder "present-$present" letters4.pcx Fonts.fnt Arrow.spr)
  if start "$dir" 640 480 2; then
    expect_moving_green_glyphs "$what"
    xdotool key --window "$rain" Escape
    wait_for_end
    [ "$code" = 0 ] && ok "$what: Escape ends the run with 0" || fail "$what: exit code $code"
  fi
done
unset ZOLT_PRESENT ZOLT_SCALE
x_server_stop

if [ "$failures" = 0 ]; then
  echo "drizel end-to-end: all passed"
else
  for err in "$work"/*/err; do [ -s "$err" ] && sed "s|^|  $(basename "$(dirname "$err")") |" "$err" >&2; done
  echo "drizel end-to-end: FAILED" >&2
  exit 1
fi
