# The opening of the rain program's end-to-end scripts: --help, the build, a work folder that
# holds the program's three files and goes at the end with the X server, and the helpers of
# x_server.sh and checks.sh. Sourced, not run:
#
#   source "$root/scripts/lib/e2e.sh"
#   e2e_begin "$0" "${1:-}" drizel [OTHER_TARGET...]   # sets build, program and work
#   trap 'stop_my_helper; e2e_end' EXIT                # only where more must go at the end

source "$root/scripts/lib/help.sh"
source "$root/scripts/lib/x_server.sh"
source "$root/scripts/lib/checks.sh"

# Answers --help in $2 with the usage of the script $1 and ends. Else builds the targets ($3
# on) in the build folder $2 (build/ci when empty) and sets build, the folder, program, the
# rain program in it, and work, a new folder with the program's glyph sheet, font and pointer
# file, which e2e_end removes when the script ends.
e2e_begin() {
  answer_help "$1" "$2"
  build="$(cd "${2:-$root/build/ci}" && pwd)"
  shift 2
  cmake --build "$build" --target "$@" >/dev/null
  program="$build/app/drizel"
  work="$(mktemp -d)"
  trap e2e_end EXIT
  cp "$root/assets/letters4.pcx" "$root/assets/Fonts.fnt" "$root/assets/Arrow.spr" "$work/"
}

# Stops the X server of x_server_start and removes the work folder.
e2e_end() {
  x_server_stop
  rm -rf "$work"
}
