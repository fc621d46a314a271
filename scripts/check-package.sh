#!/usr/bin/env bash
# Builds the two Debian packages with cpack -G DEB from a build and checks them: `drizel`
# (the program and bgf, stripped, the program's files and glyph sets, the screensaver's
# settings file, the man pages, the docs; under 2 MB) and `libzolt-dev` (the public headers,
# the static libraries, the CMake package), each holding nothing of the other's; one version,
# the CMake project's, in both packages and in the packaged program's --version, which runs
# as dpkg -i installed it into a scratch root; SDL2 among the program's dependencies, and
# every dependency found by apt here; and lintian on both with no error (its warnings are
# listed).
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
source "$root/scripts/lib/checks.sh"

cmake --build "$build" --target drizel bgf zolt zolt_platform zolt_headless zolt_sdl glyph_sets \
  package_docs >/dev/null
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; exit 1; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
program=$(find "$work" -maxdepth 1 -name "drizel_${version}_*.deb" | head -n 1)
dev=$(find "$work" -maxdepth 1 -name "libzolt-dev_${version}_*.deb" | head -n 1)
if [ -z "$program" ] || [ -z "$dev" ]; then
  echo "FAILED: cpack made $(cd "$work" && ls ./*.deb), not drizel and libzolt-dev $version" >&2
  exit 1
fi

contents_of() { dpkg-deb --contents "$1" | awk '{print $6}' | sed 's|^\./||' | grep -v '/$'; }
for package in "$program" "$dev"; do
  echo "check-package: $(basename "$package"), $(stat -c %s "$package") bytes"
  dpkg-deb --info "$package" |
    sed -n 's/^ \(Package\|Version\|Installed-Size\|Depends\|Suggests\|Section\):/  \1:/p'
  contents_of "$package" | sed 's/^/  /'
done

# The split: each package holds its own files and none of the other's.
program_files=$(contents_of "$program")
dev_files=$(contents_of "$dev")
for path in usr/bin/drizel usr/bin/bgf usr/share/drizel/letters4.pcx usr/share/drizel/Fonts.fnt \
  usr/share/drizel/Arrow.spr usr/share/drizel/glyphs/binary.pcx usr/share/drizel/glyphs/binary.txt \
  usr/share/xscreensaver/config/drizel.xml usr/share/man/man1/drizel.1.gz \
  usr/share/man/man1/bgf.1.gz usr/share/doc/drizel/README.md usr/share/doc/drizel/copyright \
  usr/share/doc/drizel/changelog.gz; do
  grep -qx "$path" <<<"$program_files" || fail "drizel lacks /$path"
done
for path in usr/include/zolt/zolt.h usr/include/zolt/display/window.h usr/lib/libzolt.a \
  usr/lib/libzolt_sdl.a usr/lib/libzolt_headless.a usr/lib/libzolt_platform.a \
  usr/lib/cmake/zolt/zoltConfig.cmake usr/lib/cmake/zolt/zoltConfigVersion.cmake \
  usr/lib/cmake/zolt/zoltTargets.cmake usr/share/doc/libzolt-dev/copyright; do
  grep -qx "$path" <<<"$dev_files" || fail "libzolt-dev lacks /$path"
done
if grep -E '^usr/(include|lib)/' <<<"$program_files" >&2; then
  fail "drizel holds development files (above)"
fi
if grep -E '^usr/(bin|share/(drizel|man|xscreensaver))/' <<<"$dev_files" >&2; then
  fail "libzolt-dev holds the program's files (above)"
fi
if grep -E 'blit_lanes|blit_kernels|pixel_rules|headless/reset|short_address|read_only_file|bigfile_format|/sdl/' <<<"$dev_files" >&2; then
  fail "libzolt-dev holds internal headers (above)"
fi

# Sizes: the program package small, its programs without debug information.
size=$(stat -c %s "$program")
[ "$size" -lt $((2 * 1024 * 1024)) ] && ok "drizel is $size bytes, under 2 MB" ||
  fail "drizel is $size bytes, not under 2 MB"
# Installed with dpkg into a scratch root of its own: the root lacks the libraries the package
# depends on, which this machine has (apt checks below that they resolve here).
mkdir -p "$work/root/var/lib/dpkg/info" "$work/root/var/lib/dpkg/updates"
touch "$work/root/var/lib/dpkg/status"
dpkg --instdir="$work/root" --admindir="$work/root/var/lib/dpkg" --force-depends \
  --force-not-root --log=/dev/null -i "$program" >"$work/dpkg.log" 2>&1 ||
  { fail "dpkg -i into a scratch root:"; sed 's/^/  | /' "$work/dpkg.log" >&2; }
if apt-get -s install "$program" "$dev" >"$work/apt.log" 2>&1; then
  ok "apt finds every dependency of both packages here"
else
  fail "apt cannot install the packages here:"
  sed 's/^/  | /' "$work/apt.log" >&2
fi
for binary in drizel bgf; do
  if readelf -S "$work/root/usr/bin/$binary" | grep -qE '\.debug_|\.symtab'; then
    fail "/usr/bin/$binary is not stripped"
  else
    ok "/usr/bin/$binary is stripped ($(stat -c %s "$work/root/usr/bin/$binary") bytes)"
  fi
done

# One version: the project's, in both packages and in the program's own --version, run as
# dpkg installed it.
for package in "$program" "$dev"; do
  field=$(dpkg-deb --field "$package" Version)
  [ "$field" = "$version" ] || fail "$(basename "$package") has version $field, not $version"
done
said=$("$work/root/usr/bin/drizel" --version | head -n 1) || said="(exit code $?)"
[ "$said" = "drizel $version" ] && ok "the packaged drizel --version says $said" ||
  fail "the packaged drizel --version says '$said', the packages $version"

dpkg-deb --field "$program" Depends | grep -q 'libsdl2-2\.0-0' ||
  fail "drizel does not depend on libsdl2"
dpkg-deb --field "$dev" Depends | grep -q 'libsdl2-dev' || fail "libzolt-dev does not depend on libsdl2-dev"

# lintian: no error on either package; its warnings and notes are listed.
for package in "$program" "$dev"; do
  code=0
  lintian --fail-on error --tag-display-limit 0 "$package" >"$work/lintian.txt" 2>&1 || code=$?
  sed 's/^/  lintian: /' "$work/lintian.txt"
  if [ "$code" = 0 ] && ! grep -q '^E: ' "$work/lintian.txt"; then
    ok "lintian: no error on $(basename "$package") ($(grep -c '^W: ' "$work/lintian.txt") warnings)"
  else
    fail "lintian on $(basename "$package"): exit code $code"
  fi
done

[ "$failures" = 0 ] || exit 1
echo "check-package: all passed"
