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

# Starts Xvfb with one screen of the given size (WIDTHxHEIGHT at 24 bits, or
# WIDTHxHEIGHTxDEPTH), sets DISPLAY, and unless --no-window-manager starts openbox and waits
# until it manages the screen.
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
    for _ in $(seq 100); do
      [ -s "$ready" ] && break
      kill -0 "$x_server_pid" 2>/dev/null || break
      sleep 0.05
    done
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
    echo "x_server_start: no X server could start on ${ZOLT_X_DISPLAYS:-a free display}" >&2
    return 1
  fi
  [ "$window_manager" = --no-window-manager ] && return 0
  openbox >/dev/null 2>&1 &
  x_server_window_manager_pid=$!
  for _ in $(seq 100); do
    wmctrl -m >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "x_server_start: openbox did not start on $DISPLAY" >&2
  return 1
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

# Runs a command every 0.1 s, for up to 15 s, until it prints something; prints that.
poll_until_found() {
  local found
  for _ in $(seq 150); do
    found=$("$@" 2>/dev/null | head -n 1) || true
    if [ -n "$found" ]; then
      echo "$found"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# The id of a top-level window with exactly this title, once it is there.
wait_for_window() {
  poll_until_found xdotool search --name "^$1\$"
}

# The id of a message box with this caption, once it is there. Boxes are found through
# xwininfo: xdotool's name search does not see their (UTF-8) titles.
box_with_caption() {
  xwininfo -root -tree | grep -F "\"$1\": " | awk '{print $1}'
}
wait_for_box() {
  poll_until_found box_with_caption "$1"
}

# Presses Return in the message box with this caption until the box is gone: a key that
# arrives before the box takes input is lost. False when no box came or it did not go.
dismiss_box() {
  local box
  box=$(wait_for_box "$1") || return 1
  for _ in $(seq 20); do
    sleep 0.3
    xdotool key --window "$box" Return 2>/dev/null || true
    sleep 0.2
    [ -z "$(box_with_caption "$1")" ] && return 0
  done
  return 1
}

# Waits up to $2 seconds (10 when not given) for the background process $1 to end and sets
# exit_code to its exit code, or to "timeout" after ending it with SIGKILL.
wait_for_exit() {
  local pid=$1
  for _ in $(seq $((${2:-10} * 10))); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    exit_code=timeout
    return 0
  fi
  exit_code=0
  wait "$pid" || exit_code=$?
}

# Takes a screenshot of the whole screen into the PNG file $1 and tells whether it shows green
# glyphs: a mean green above 2 % and above twice the mean red (the brightest glyphs are
# nearly white). Prints the two means.
screen_shows_green() {
  import -window root "$1"
  local green red
  green=$(convert "$1" -channel G -separate -format '%[fx:mean]' info:)
  red=$(convert "$1" -channel R -separate -format '%[fx:mean]' info:)
  echo "green $green, red $red"
  awk -v g="$green" -v r="$red" 'BEGIN { exit !(g > 0.02 && g > 2 * r) }'
}
