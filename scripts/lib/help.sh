# --help for the project's scripts. Sourced, not run:
#
#   source "$root/scripts/lib/help.sh"
#   answer_help "$0" "$@"
#
# A script's usage is its header comment: the comment lines after the first line, up to the
# first line that is not a comment. Keeping it there keeps the help and the script together.

# Prints the usage of the script at path $1.
print_usage() {
  sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$1"
}

# When the first argument after the script's path is --help or -h, prints its usage on
# standard output and ends the script with 0.
answer_help() {
  local script=$1
  shift
  case "${1:-}" in
    --help | -h)
      print_usage "$script"
      exit 0
      ;;
  esac
}
