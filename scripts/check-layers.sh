#!/usr/bin/env bash
# Fails when an include breaks the layers of the tree. The library's modules stand in this
# order, each using only itself and those below it:
#   app -> display -> images, text -> draw, files -> core -> platform
# Only platform/ includes SDL, X11, emscripten or operating-system headers or writes inline
# assembly, and no module above it names one back end (platform/sdl/, platform/headless/,
# platform/web/). Tests, tools, fuzz targets and examples stand above everything and may use
# POSIX; the benchmarks may use SDL as well, to run beside it, and X11, to watch the screen
# that they measure programs on.
#
#   scripts/check-layers.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/help.sh"
answer_help "$0" "$@"
cd "$root"

# The floor of a library module; empty for what is not one.
floor_of() {
  case $1 in
    platform) echo 0 ;;
    core) echo 2 ;;
    files | draw) echo 4 ;;
    images | text) echo 6 ;;
    display) echo 8 ;;
    zolt.h) echo 9 ;; # the one header that includes every module of the library
    app) echo 10 ;;
    *) echo "" ;;
  esac
}

window_system='^(SDL[A-Za-z0-9_]*\.h|X11/|emscripten\.h|emscripten/)'
operating_system='^(unistd\.h|fcntl\.h|sys/|malloc\.h|cpuid\.h|pthread\.h|dirent\.h|sched\.h|poll\.h|signal\.h|dlfcn\.h|pwd\.h|grp\.h|termios\.h|spawn\.h|semaphore\.h|netinet/|arpa/)'

failures=0
fail() {
  echo "check-layers: $1" >&2
  failures=$((failures + 1))
}

# Every include of a file, as "line<TAB>kind<TAB>name" with kind " or <.
includes_of() {
  grep -nE '^[[:space:]]*#[[:space:]]*include' "$1" |
    sed -nE 's/^([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^>"]+)[>"].*/\1\t\2\t\3/p'
}

check_file() {
  local file=$1 top=${1%%/*} own
  own=$(floor_of "$top")
  while IFS=$'\t' read -r line kind name; do
    local where="$file:$line: $name"
    if [ "$kind" = '<' ]; then
      [ "$top" = platform ] && continue
      if [[ $name =~ $window_system ]]; then
        [ "$top" = bench ] && continue
        fail "$where: window-system header outside platform/"
      elif [[ $name =~ $operating_system ]] && [ -n "$own" ]; then
        fail "$where: operating-system header in a library module outside platform/"
      fi
      continue
    fi
    [ -n "$own" ] || continue
    local target=${name%%/*} theirs
    [ "$name" = zolt.h ] && target=zolt.h
    theirs=$(floor_of "$target")
    [ -n "$theirs" ] || continue
    if [ "$theirs" -gt "$own" ] || { [ "$theirs" -eq "$own" ] && [ "$target" != "$top" ]; }; then
      fail "$where: $top may not use $target, which is not below it"
    fi
    if [ "$top" != platform ] && [[ $name =~ ^platform/(sdl|headless|web)/ ]]; then
      fail "$where: the library names one back end"
    fi
  done < <(includes_of "$file")
  if [ -n "$own" ] && [ "$top" != platform ] && grep -nE '\b(asm|__asm__)\b' "$file" >/dev/null; then
    fail "$file: inline assembly outside platform/"
  fi
}

mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
for file in "${files[@]}"; do
  [ -f "$file" ] && check_file "$file"
done
if [ "$failures" -gt 0 ]; then
  echo "check-layers: $failures include(s) break the layers" >&2
  exit 1
fi
