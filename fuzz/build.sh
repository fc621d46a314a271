#!/usr/bin/env bash
# Configures (once) and builds the fuzz targets with clang 14 in build/fuzz, apart from the
# main build. Prints the build directory.
#
#   fuzz/build.sh     (ZOLT_FUZZ_BUILD_DIR sets the folder; build/fuzz)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/help.sh"
answer_help "$0" "$@"
build=${ZOLT_FUZZ_BUILD_DIR:-$root/build/fuzz}
compiler=$(command -v clang++-14 || command -v clang++ || true)
if [ -z "$compiler" ]; then
  echo "fuzz/build.sh: clang++-14 is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi
if [ ! -f "$build/build.ninja" ]; then
  CXX=$compiler cmake -S "$root/fuzz" -B "$build" -G Ninja >/dev/null
fi
cmake --build "$build" -j "$(nproc)" >&2
echo "$build"
