# The opening of the rain program's end-to-end scripts: --help, the build, a work folder that
# holds the program's three files and goes at the end with the X server, and the helpers of
# x_server.sh and checks.sh. Sourced, not run:
#
#   source "$root/scripts/lib/e2e.sh"
#   e2e_begin "$0" "${1:-}" drizel [OTHER_TARGET...]   # sets build, program and work
#   trap 'stop_my_helper; e2e_end' EXIT                # only where more must go at the end
#   start_rain --root ...; stop_rain; [ "$code" = 143 ] ...

source "$root/scripts/lib/help.sh"
source "$root/scripts/lib/x_server.sh"
source "$root/scripts/lib/checks.sh"

# Answers --help in $2 with the usage of the script $1 and ends. Else builds the targets ($3
# on) in the build folder $2 (build/ci when empty) and sets build, the folder, program, the
# rain program in it, and work, a new folder with the program's glyph sheet, font and pointer
# file, which e2e_end removes when the script ends; the script goes on in that folder.
e2e_begin() {
  answer_help "$1" "$2"
  build="$(cd "${2:-$root/build/ci}" && pwd)"
  shift 2
  cmake --build "$build" --target "$@" >/dev/null
  program="$build/app/drizel"
  work="$(mktemp -d)"
  trap e2e_end EXIT
  cp "$root/assets/letters4.pcx" "$root/assets/Fonts.fnt" "$root/assets/Arrow.spr" "$work/"
  cd "$work"
}

# Stops the X server of x_server_start and removes the work folder.
e2e_end() {
  x_server_stop
  rm -rf "$work"
}

# Starts the rain program in the background with the arguments, its output in $work/out and
# $work/err, and sets pid.
launch() {
  "$program" "$@" >"$work/out" 2>"$work/err" &
  pid=$!
}

# Starts the rain program with the arguments and waits until it draws: until the screen has
# changed twice since the start (its first frame, then another), or the program has ended.
start_rain() {
  screenshot "$work/start-0.png"
  launch "$@"
  wait_until 10 changed_or_ended "$work/start-0.png" "$work/start-1.png" &&
    wait_until 10 changed_or_ended "$work/start-1.png" "$work/start-2.png"
}
changed_or_ended() {
  process_ended "$pid" || screenshot_differs "$1" "$2"
}

# Starts the rain program with the arguments after $1 and waits until it has taken the
# window $1 of another program, whose own child windows may cover all that it draws.
start_rain_in_host() {
  local host_window=$1
  shift
  launch "$@"
  wait_for_window_taken "$pid" "$host_window"
}

# Ends the rain program with SIGTERM, or with the signal $1, and sets code to its exit code
# ("timeout" when it did not end within 10 s).
stop_rain() {
  kill "-${1:-TERM}" "$pid" 2>/dev/null
  wait_for_exit "$pid"
  code=$exit_code
}
