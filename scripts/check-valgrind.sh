#!/usr/bin/env bash
# Runs every unit test program of a build under valgrind's memcheck, four at a time: fails on
# any invalid read or write, use of an uninitialised value, or definitely lost block. A check
# apart from the sanitizer build, on the optimised code as it ships.
#
#   scripts/check-valgrind.sh [BUILD_DIR]     (default build/ci; configured beforehand)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/help.sh"
answer_help "$0" "$@"
build="$(cd "${1:-$root/build/ci}" && pwd)"
if grep -q '^ZOLT_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
  echo "check-valgrind: $build is a sanitizer build; valgrind needs one without" >&2
  exit 1
fi
cmake --build "$build" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run_under_valgrind PROGRAM: one test program, its output kept in the work folder.
run_under_valgrind() {
  local name
  name=$(basename "$1")
  if valgrind -q --error-exitcode=99 --leak-check=full \
    --errors-for-leak-kinds=definite "$1" --gtest_brief=1 >"$work/$name.log" 2>&1; then
    echo "$name: clean"
  else
    echo "$name: FAILED under valgrind; the end of its output:"
    tail -30 "$work/$name.log"
    return 1
  fi
}
export -f run_under_valgrind
export root work
if find "$build/tests" -name '*_test' -type f -executable | sort |
  xargs -P 4 -I{} bash -c 'run_under_valgrind {}'; then
  echo "check-valgrind: every test program is clean"
else
  echo "check-valgrind: FAILED" >&2
  exit 1
fi
