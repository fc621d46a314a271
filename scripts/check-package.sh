#!/usr/bin/env bash
# Builds the Debian package with cpack -G DEB from a build, lists its contents, and checks
# that it holds the program, bgf, the program's files, the man pages, the README and the
# library under /usr, no internal header, and that it declares SDL2 as a dependency.
#
#   scripts/check-package.sh [BUILD_DIR]     (default build/ci; configured beforehand)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/help.sh"
answer_help "$0" "$@"
cd "$root"
build=${1:-build/ci}
if [ ! -f "$build/CPackConfig.cmake" ]; then
  echo "check-package: $build is not a configured build directory" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --build "$build" --target drizel bgf zolt zolt_platform zolt_headless zolt_sdl >/dev/null
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; exit 1; }
package=$(find "$work" -maxdepth 1 -name '*.deb' | head -n 1)
echo "check-package: $(basename "$package")"
dpkg-deb --info "$package" | sed -n 's/^ \(Package\|Version\|Depends\|Suggests\):/  \1:/p'
dpkg-deb --contents "$package" | awk '{print "  " $6}' | grep -v '/$'

failures=0
contents=$(dpkg-deb --contents "$package" | awk '{print $6}')
for path in usr/bin/drizel usr/bin/bgf usr/share/drizel/letters4.pcx usr/share/drizel/Fonts.fnt \
  usr/share/drizel/Arrow.spr usr/share/man/man1/drizel.1 usr/share/man/man1/bgf.1 \
  usr/share/doc/drizel/README.md usr/include/zolt/zolt.h usr/lib/cmake/zolt/zoltConfig.cmake \
  usr/lib/libzolt.a usr/lib/libzolt_sdl.a; do
  grep -qx "\./$path" <<<"$contents" || { echo "FAILED: the package lacks /$path" >&2; failures=1; }
done
if grep -E 'blit_lanes|blit_kernels|pixel_rules|headless/reset|short_address|read_only_file|bigfile_format|/sdl/' <<<"$contents" >&2; then
  echo "FAILED: the package holds internal headers (above)" >&2
  failures=1
fi
dpkg-deb --field "$package" Depends | grep -q 'libsdl2-2\.0-0' ||
  { echo "FAILED: the package does not depend on libsdl2" >&2; failures=1; }
[ $failures = 0 ] || exit 1
echo "check-package: all passed"
