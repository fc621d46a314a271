#!/usr/bin/env bash
# Fails when an include breaks the rules on system headers. (The library's modules stand in
# the order app -> display -> images, text -> draw, files -> core -> platform, each using only
# itself and those below it; the build keeps that order, as each module's library sees only
# the headers of the modules below it.) Only platform/ includes window-system headers (SDL, X11, GL, EGL, xcb, Wayland, emscripten)
# or operating-system headers or writes inline assembly, and there only a back end's own
# folder includes those of a window system: SDL in platform/sdl/ and in the X11 calls that
# serve it, X11 (and SDL's window-manager header, which brings X11 with it) in platform/x11/
# alone, so that the SDL back end builds without X headers; emscripten in platform/web/ alone,
# GL, EGL, xcb and Wayland in any back end's folder, none in what the back ends share. No module
# above platform/ names one back end (platform/sdl/, platform/x11/, platform/headless/,
# platform/web/). Tests, tools, fuzz targets and examples stand above everything and may use
# POSIX; the platform's tests may use SDL as well, to drive the SDL back end as its window
# system would, and the benchmarks SDL, to run beside it, and X11, to watch the screen that
# they measure programs on.
#
#   scripts/check-layers.sh [DIR]     (the tree at DIR; default this checkout)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/help.sh"
answer_help "$0" "$@"
cd "${1:-$root}"

# "yes" for a folder of the library or the program, empty for what stands above them.
library_module() {
  case $1 in
    platform | core | files | draw | images | text | display | app) echo yes ;;
    *) echo "" ;;
  esac
}

# The window systems' headers, by who may include them.
x11='^(X11/|(SDL2/)?SDL_syswm\.h)'
sdl='^(SDL[A-Za-z0-9_]*\.h|SDL2/)'
emscripten='^emscripten'
other_window_system='^(GL/|EGL/|xcb/|wayland-)'

# Why a file may not include the window-system header `name`; empty when it may.
window_system_refusal() {
  local file=$1 name=$2 top=${1%%/*} folder
  local system=
  if [[ $name =~ $x11 ]]; then
    system=x11
  elif [[ $name =~ $sdl ]]; then
    system=sdl
  elif [[ $name =~ $emscripten ]]; then
    system=web
  elif [[ $name =~ $other_window_system ]]; then
    system=any
  else
    return 0
  fi
  if [ "$top" != platform ]; then
    [ "$top" = bench ] && [[ $system =~ ^(sdl|x11)$ ]] && return 0
    [[ $file == tests/platform/* ]] && [ "$system" = sdl ] && return 0
    echo "window-system header outside platform/"
    return 0
  fi
  folder=${file#platform/}
  if [ "$folder" = "${folder#*/}" ]; then
    echo "window-system header in what the back ends share"
  elif [ "$system" = sdl ] && [[ ${folder%%/*} =~ ^(sdl|x11)$ ]]; then
    return 0
  elif [ "$system" != any ] && [ "${folder%%/*}" != "$system" ]; then
    echo "window-system header outside platform/$system/"
  fi
}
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
  own=$(library_module "$top")
  while IFS=$'\t' read -r line kind name; do
    local where="$file:$line: $name" refusal
    if [[ $name =~ $x11|$sdl|$emscripten|$other_window_system ]]; then
      refusal=$(window_system_refusal "$file" "$name")
      [ -z "$refusal" ] || fail "$where: $refusal"
    fi
    if [ "$kind" = '<' ]; then
      if [ "$top" != platform ] && [[ $name =~ $operating_system ]] && [ -n "$own" ]; then
        fail "$where: operating-system header in a library module outside platform/"
      fi
      continue
    fi
    [ -n "$own" ] || continue
    if [ "$top" != platform ] && [[ $name =~ ^platform/(sdl|x11|headless|web)/ ]]; then
      fail "$where: the library names one back end"
    fi
  done < <(includes_of "$file")
  if [ -n "$own" ] && [ "$top" != platform ] && grep -nE '\b(asm|__asm__)\b' "$file" >/dev/null; then
    fail "$file: inline assembly outside platform/"
  fi
}

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
else
  mapfile -t files < <(find . -type f \( -name '*.cpp' -o -name '*.h' \) -printf '%P\n' | sort)
fi
for file in "${files[@]}"; do
  [ -f "$file" ] && check_file "$file"
done
if [ "$failures" -gt 0 ]; then
  echo "check-layers: $failures include(s) break the layers" >&2
  exit 1
fi
