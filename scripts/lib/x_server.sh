# An X server of a script's own for the tests and benchmarks that need a display: Xvfb,
# optionally with the openbox window manager, and the helpers that find the program's windows.
# Sourced, not run:
#
#   source "$root/scripts/lib/x_server.sh"
#   x_server_start 1024x768 [--no-window-manager]   # sets DISPLAY for what follows
#   ...
#   x_server_stop
#
# ZOLT_X_DISPLAYS, when set, lists the display numbers a server may take ("140 141 142"); the
# first that is free is used. Unset, Xvfb picks any free number itself.

x_server_pid=
x_server_window_manager_pid=

# How long, in seconds, the server and the window manager may take to start: a machine busy
# with other work (a load average of 40) only makes them slower.
x_server_patience=120

# Starts Xvfb with one screen of the given size (WIDTHxHEIGHT at 24 bits, or
# WIDTHxHEIGHTxDEPTH), sets DISPLAY, and unless --no-window-manager starts openbox and waits
# until it shows windows. Says why when it cannot.
x_server_start() {
  local size=$1 window_manager=${2:-}
  local ready candidates screen=${size}x24
  [[ $size == *x*x* ]] && screen=$size  # a depth of its own
  ready=$(mktemp)
  read -r -a candidates <<<"${ZOLT_X_DISPLAYS:-any}"
  for display in "${candidates[@]}"; do
    local name=()
    [ "$display" = any ] || name=(":$display")
    Xvfb "${name[@]}" -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$ready" 2>/dev/null &
    x_server_pid=$!
    # Xvfb writes its display number once it takes connections, and ends at once when the
    # display is taken.
    server_reported() { [ -s "$ready" ] || process_ended "$x_server_pid"; }
    wait_until "$x_server_patience" server_reported || true
    if [ -s "$ready" ]; then
      DISPLAY=":$(tr -d '[:space:]' <"$ready")"
      export DISPLAY
      break
    fi
    kill "$x_server_pid" 2>/dev/null || true
    wait "$x_server_pid" 2>/dev/null || true
    x_server_pid=
  done
  rm -f "$ready"
  if [ -z "$x_server_pid" ]; then
    echo "x_server_start: no X server could start on ${ZOLT_X_DISPLAYS:-a free display}" \
      "within ${x_server_patience} s ($(x_server_load))" >&2
    return 1
  fi
  [ "$window_manager" = --no-window-manager ] && return 0
  openbox >/dev/null 2>&1 &
  x_server_window_manager_pid=$!
  if ! wait_until "$x_server_patience" window_manager_runs; then
    echo "x_server_start: openbox did not take $DISPLAY within ${x_server_patience} s" \
      "($(x_server_load))" >&2
    return 1
  fi
  # openbox says it runs before it has finished starting, and a window mapped in that time
  # is never shown: wait until a window of the script's own is.
  if ! wait_until "$x_server_patience" window_manager_shows_a_window; then
    echo "x_server_start: openbox showed no window on $DISPLAY within ${x_server_patience} s" \
      "($(x_server_load))" >&2
    return 1
  fi
}

window_manager_runs() {
  process_ended "$x_server_window_manager_pid" && return 1
  wmctrl -m >/dev/null 2>&1
}

# Shows a small xmessage window and waits up to 5 s until it is mapped; true when it was.
# The window goes again either way.
window_manager_shows_a_window() {
  local title="x_server probe $$" probe shown=1
  xmessage -title "$title" -geometry 40x20+0+0 probe >/dev/null 2>&1 &
  probe=$!
  probe_viewable() { xwininfo -name "$title" 2>/dev/null | grep -q 'Map State: IsViewable'; }
  wait_until 5 probe_viewable && shown=0
  kill "$probe" 2>/dev/null || true
  wait "$probe" 2>/dev/null || true
  return $shown
}

x_server_load() {
  echo "load average $(cut -d' ' -f1-3 /proc/loadavg)"
}

# Stops the window manager and the server that x_server_start started.
x_server_stop() {
  local pid
  for pid in $x_server_window_manager_pid $x_server_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  x_server_window_manager_pid=
  x_server_pid=
  return 0
}

# Waiting: every wait below is for an event (a window mapped, a frame drawn, a process
# ended) and gives up after a time limit, so that a test takes as long as the program needs.

# Milliseconds since the epoch.
now_ms() {
  local now=${EPOCHREALTIME//[.,]/}
  echo $((now / 1000))
}

# Runs the command every 0.1 s until it succeeds, for up to $1 seconds (whole or with a
# fraction); false when it never did. The command runs at least once.
wait_until() {
  local deadline=$(($(now_ms) + $(awk -v s="$1" 'BEGIN { printf "%d", s * 1000 }')))
  shift
  until "$@"; do
    [ "$(now_ms)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# Runs the command every 0.1 s for $1 seconds; false as soon as it fails. For what must stay
# so (a box kept on top after a click), where there is no event to wait for.
holds_for() {
  local deadline=$(($(now_ms) + $(awk -v s="$1" 'BEGIN { printf "%d", s * 1000 }')))
  shift
  while [ "$(now_ms)" -lt "$deadline" ]; do
    "$@" || return 1
    sleep 0.1
  done
}

# Sets found_line to the first line the command prints; false when it prints nothing.
prints_a_line() {
  found_line=$("$@" 2>/dev/null | head -n 1) || true
  [ -n "$found_line" ]
}

# Runs a command every 0.1 s, for up to 15 s, until it prints something; prints that.
poll_until_found() {
  wait_until 15 prints_a_line "$@" && echo "$found_line"
}

# The id of a top-level window with exactly this title, once it is there.
wait_for_window() {
  poll_until_found xdotool search --name "^$1\$"
}

# True when the window is mapped and all of it that can be seen is.
window_viewable() {
  xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# Size and place of the window $1 as WIDTH HEIGHT X Y, the place on the screen.
geometry_of() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
    /Width:/ {w = $NF} /Height:/ {h = $NF} END {print w, h, x, y}'
}

# True when the window $1 is $2 x $3 pixels.
window_size_is() {
  local w h x y
  read -r w h x y <<<"$(geometry_of "$1")"
  [ "$w" = "$2" ] && [ "$h" = "$3" ]
}

# The id of a message box with this caption, once it is there. Boxes are found through
# xwininfo: xdotool's name search does not see their (UTF-8) titles.
box_with_caption() {
  xwininfo -root -tree | grep -F "\"$1\": " | awk '{print $1}'
}
wait_for_box() {
  poll_until_found box_with_caption "$1"
}
box_gone() {
  [ -z "$(box_with_caption "$1")" ]
}

# Presses Return in the message box with this caption until the box is gone: a key that
# arrives before the box takes input is lost. False when no box came or it did not go.
dismiss_box() {
  local box
  box=$(wait_for_box "$1") || return 1
  wait_until 5 window_viewable "$box" || return 1
  for _ in $(seq 20); do
    xdotool key --window "$box" Return 2>/dev/null || true
    wait_until 0.5 box_gone "$1" && return 0
  done
  return 1
}

process_ended() {
  ! kill -0 "$1" 2>/dev/null
}

# Waits up to $2 seconds (10 when not given) for the background process $1 to end and sets
# exit_code to its exit code, or to "timeout" after ending it with SIGKILL.
wait_for_exit() {
  local pid=$1
  if ! wait_until "${2:-10}" process_ended "$pid"; then
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    exit_code=timeout
    return 0
  fi
  exit_code=0
  wait "$pid" || exit_code=$?
}

# Waits up to $3 seconds (10 when not given) until the process $1 has taken the window $2 of
# another program to draw in, or has ended. The program asks for the window's exposures when
# it takes it, which xmessage's own top window does not; the screen need not show the rain,
# as the other program's child windows may cover all of it.
wait_for_window_taken() {
  wait_until "${3:-10}" taken_or_ended "$1" "$2"
}
taken_or_ended() {
  process_ended "$1" ||
    xwininfo -events -id "$2" 2>/dev/null | sed -n '/Someone wants/,/propagate/p' | grep -qw Exposure
}

# Screenshot of the whole screen, or of the area WIDTHxHEIGHT+X+Y ($2), into the file $1.
screenshot() {
  if [ -n "${2:-}" ]; then
    import -window root -crop "$2" +repage "$1"
  else
    import -window root "$1"
  fi
}

# The one judgement of colour: true when the picture $1 shows glyphs mostly in the channel
# $2 (R, G or B): that channel's mean above 2 % and above one and a half times each of the
# others' (the brightest glyphs are nearly white). With "any" for $2, glyphs of any colour
# (white ones are grey): the brightest channel's mean above 2 %. Prints the three means.
shows_glyphs_in() {
  local r g b
  read -r r g b <<<"$(convert "$1" -format '%[fx:mean.r] %[fx:mean.g] %[fx:mean.b]' info:)"
  echo "red $r, green $g, blue $b"
  awk -v c="$2" -v r="$r" -v g="$g" -v b="$b" 'BEGIN {
    if (c == "R") { m = r; o1 = g; o2 = b } else if (c == "G") { m = g; o1 = r; o2 = b }
    else if (c == "B") { m = b; o1 = r; o2 = g }
    else { m = r > g ? r : g; m = m > b ? m : b; o1 = o2 = 0 }
    exit !(m > 0.02 && m > 1.5 * o1 && m > 1.5 * o2)
  }'
}

# Takes screenshots of the screen, or of the area $3 (WIDTHxHEIGHT+X+Y), into the file $1
# until one shows glyphs in the channel $2, for up to $4 seconds (10 when not given). Prints
# the means of the last one; false when none showed them.
wait_for_glyphs() {
  local file=$1 channel=$2 area=${3:-}
  glyph_means=
  wait_until "${4:-10}" screenshot_shows_glyphs "$file" "$channel" "$area"
  local shown=$?
  echo "$glyph_means"
  return $shown
}
screenshot_shows_glyphs() {
  screenshot "$1" "$3" && glyph_means=$(shows_glyphs_in "$1" "$2")
}

# Takes screenshots of the screen, or of the area $3, into the file $2 until one differs
# from the picture $1 (a new frame), for up to $4 seconds (10 when not given).
wait_for_frame_change() {
  wait_until "${4:-10}" screenshot_differs "$1" "$2" "${3:-}"
}
screenshot_differs() {
  screenshot "$2" "${3:-}" && [ "$(compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1)" != 0 ]
}
