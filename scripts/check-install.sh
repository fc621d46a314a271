#!/usr/bin/env bash
# Checks that the installed library is usable by another program: installs a build of the
# project into a temporary prefix, builds the example programs in examples/ as a separate
# CMake project that finds the library with find_package(zolt CONFIG), runs the drawing
# example and checks the PPM picture it writes.
#
#   scripts/check-install.sh [BUILD_DIR]     (default build/ci; configured beforehand)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/help.sh"
answer_help "$0" "$@"
cd "$root"
build=${1:-build/ci}
if [ ! -f "$build/CMakeCache.txt" ]; then
  echo "check-install: $build is not a configured build directory" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The libraries that the install rules take; the rest of the build is not needed here.
targets=(zolt zolt_headless)
if grep -q '^ZOLT_BUILD_SDL:BOOL=ON' "$build/CMakeCache.txt"; then targets+=(zolt_sdl); fi
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}" >/dev/null
cmake --install "$build" --prefix "$work/prefix" >/dev/null
cmake -S examples -B "$work/examples" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_PREFIX_PATH="$work/prefix" -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror" >/dev/null
cmake --build "$work/examples"

# The committed font when it is there; otherwise a blank one, which draws the shapes alone.
font=$PWD/assets/Fonts.fnt
if [ ! -f "$font" ]; then
  font=$work/blank.fnt
  head -c 3504 /dev/zero >"$font"
fi
picture=$work/picture.ppm
(cd "$work" && "$work/examples/draw_example" "$font" "$picture")

header=$(head -c 15 "$picture" | tr '\n' ' ')
size=$(stat -c %s "$picture")
if [ "$header" != "P6 320 200 255 " ] || [ "$size" -ne $((15 + 320 * 200 * 3)) ]; then
  echo "check-install: the example wrote no valid 320 x 200 PPM picture" >&2
  exit 1
fi
if command -v pnmfile >/dev/null 2>&1; then
  pnmfile "$picture" >/dev/null
fi
echo "check-install: the installed package builds and runs the examples"
