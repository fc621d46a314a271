#!/usr/bin/env bash
# Builds the Debian source package of debian/ as a user would, with dpkg-buildpackage -us -uc
# in a clean copy of this checkout (its tracked and new files, uncommitted changes included)
# and without a network where the machine can take that away (the unit tests run in the
# build), then checks what it made: exactly the two packages `drizel` (the program and bgf,
# stripped and hardened, the program's files and glyph sets, the screensaver's settings file,
# the locker's saver module, the man pages, the README; under 2 MB) and `libzolt-dev` (the
# public headers, the static libraries, the CMake package, the reference, a font and the
# example program, which builds on the installed package and draws), each holding nothing of
# the other's; one version, the CMake project's, in debian/changelog, both packages and the
# packaged program's --version, which runs as dpkg -i installed it into a scratch root; the MIT
# licence in both machine-readable copyright files; SDL2 among the program's dependencies, and
# every dependency found by apt here; and lintian --pedantic on the source and both packages
# with no error, warning or pedantic tag (the rest is listed).
#
#   scripts/check-package.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/help.sh"
answer_help "$0" "$@"
cd "$root"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$root/scripts/lib/checks.sh"

# The clean copy: what a fresh clone would hold, with the changes not yet committed.
mkdir -p "$work/src"
git ls-files -z --cached --others --exclude-standard --deduplicate |
  while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
  tar --null -T - -cf - | tar -xf - -C "$work/src"

offline=()
if unshare --net true 2>/dev/null; then
  offline=(unshare --net)
  echo "check-package: building without a network"
fi
started=$(date +%s)
if ! (cd "$work/src" && DEB_BUILD_OPTIONS="parallel=$(nproc)" \
  "${offline[@]}" dpkg-buildpackage -us -uc) >"$work/build.log" 2>&1; then
  tail -40 "$work/build.log" >&2
  echo "FAILED: dpkg-buildpackage -us -uc (above)" >&2
  exit 1
fi
ok "dpkg-buildpackage -us -uc built in $(($(date +%s) - started)) s," \
  "$(grep -oE '[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$work/build.log" ||
    echo "the unit tests not run")"

version=$(sed -n 's/^project(zolt VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
changelog_version=$(dpkg-parsechangelog -l debian/changelog -S Version)
[ "$changelog_version" = "$version" ] &&
  ok "debian/changelog has the project's version $version" ||
  fail "debian/changelog has version $changelog_version, the project $version"
made=$(cd "$work" && ls -- *.deb)
program=$work/drizel_${changelog_version}_$(dpkg --print-architecture).deb
dev=$work/libzolt-dev_${changelog_version}_$(dpkg --print-architecture).deb
if [ ! -f "$program" ] || [ ! -f "$dev" ] || [ "$(echo "$made" | wc -l)" != 2 ]; then
  echo "FAILED: dpkg-buildpackage made $(echo $made), not drizel and libzolt-dev alone" >&2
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
libdir=usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for path in usr/bin/drizel usr/bin/bgf usr/share/drizel/letters4.pcx usr/share/drizel/Fonts.fnt \
  usr/share/drizel/Arrow.spr usr/share/drizel/glyphs/binary.pcx usr/share/drizel/glyphs/binary.txt \
  usr/share/xscreensaver/config/drizel.xml usr/share/man/man1/drizel.1.gz \
  usr/share/man/man1/bgf.1.gz usr/share/doc/drizel/README.md usr/share/doc/drizel/copyright \
  usr/share/doc/drizel/changelog.gz usr/libexec/xsecurelock/saver_drizel; do
  grep -qxE "$path(\.gz)?" <<<"$program_files" || fail "drizel lacks /$path"
done
for path in usr/include/zolt/zolt.h usr/include/zolt/display/window.h "$libdir/libzolt.a" \
  "$libdir/libzolt_sdl.a" "$libdir/libzolt_headless.a" "$libdir/libzolt_platform.a" \
  "$libdir/cmake/zolt/zoltConfig.cmake" "$libdir/cmake/zolt/zoltConfigVersion.cmake" \
  "$libdir/cmake/zolt/zoltTargets.cmake" usr/share/zolt/Fonts.fnt \
  usr/share/doc/libzolt-dev/examples/CMakeLists.txt \
  usr/share/doc/libzolt-dev/examples/draw_example.cpp usr/share/doc/libzolt-dev/reference/index.html \
  usr/share/doc/libzolt-dev/copyright; do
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

# The licence: both copyright files in the machine-readable form, the MIT ("Expat") licence
# with the project's copyright line, as in LICENSE.
for package in drizel libzolt-dev; do
  copyright=$work/copyright-$package
  dpkg-deb --fsys-tarfile "$work/${package}_${changelog_version}_"*.deb |
    tar -xOf - "./usr/share/doc/$package/copyright" >"$copyright"
  if head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' &&
    grep -qx 'License: Expat' "$copyright" && grep -qx 'Copyright: 2027 the drizel authors' "$copyright" &&
    grep -qx 'Copyright (c) 2027 the drizel authors' LICENSE; then
    ok "$package's copyright file is machine-readable and names the MIT (Expat) licence"
  else
    fail "$package's copyright file is not the machine-readable one of the MIT licence"
  fi
done

# Sizes: the program package small, its programs without debug information.
size=$(stat -c %s "$program")
[ "$size" -lt $((2 * 1024 * 1024)) ] && ok "drizel is $size bytes, under 2 MB" ||
  fail "drizel is $size bytes, not under 2 MB"
# Installed with dpkg into a scratch root of its own: the root lacks the libraries the package
# depends on, which this machine has (apt checks below that they resolve here).
mkdir -p "$work/root/var/lib/dpkg/info" "$work/root/var/lib/dpkg/updates"
touch "$work/root/var/lib/dpkg/status"
dpkg --instdir="$work/root" --admindir="$work/root/var/lib/dpkg" --force-depends \
  --force-not-root --log=/dev/null -i "$program" "$dev" >"$work/dpkg.log" 2>&1 ||
  { fail "dpkg -i into a scratch root:"; sed 's/^/  | /' "$work/dpkg.log" >&2; }
if apt-get -s install "$program" "$dev" >"$work/apt.log" 2>&1; then
  ok "apt finds every dependency of both packages here"
else
  fail "apt cannot install the packages here:"
  sed 's/^/  | /' "$work/apt.log" >&2
fi
# Stripped, and hardened: a position-independent executable, bound now with its relocations
# read-only, with the stack protector and the fortified string and memory calls.
for binary in drizel bgf; do
  file=$work/root/usr/bin/$binary
  headers=$(readelf -hdlSW --dyn-syms "$file")
  missing=
  grep -qE '\.debug_|\.symtab' <<<"$headers" && missing="$missing stripped"
  grep -q 'Type:.*DYN' <<<"$headers" || missing="$missing PIE"
  grep -q 'FLAGS.*BIND_NOW' <<<"$headers" || missing="$missing bind-now"
  grep -q GNU_RELRO <<<"$headers" || missing="$missing RELRO"
  grep -q '__stack_chk_fail' <<<"$headers" || missing="$missing stack-protector"
  grep -qE '__[a-z]+_chk@' <<<"$headers" || missing="$missing fortify"
  [ -z "$missing" ] && ok "/usr/bin/$binary is stripped and hardened ($(stat -c %s "$file") bytes)" ||
    fail "/usr/bin/$binary lacks:$missing"
done

# The development package's example program, built from its installed sources on the installed
# library, draws with the installed font.
example=$work/example
if cmake -S "$work/root/usr/share/doc/libzolt-dev/examples" -B "$example" \
  -DCMAKE_PREFIX_PATH="$work/root/usr" >"$work/example.log" 2>&1 &&
  cmake --build "$example" >>"$work/example.log" 2>&1 &&
  "$example/draw_example" "$work/root/usr/share/zolt/Fonts.fnt" "$work/example.ppm" \
    >>"$work/example.log" 2>&1 && [ "$(head -c 2 "$work/example.ppm")" = P6 ]; then
  ok "libzolt-dev's example builds on the installed package and draws with its font"
else
  fail "libzolt-dev's example on the installed package:"
  sed 's/^/  | /' "$work/example.log" >&2
fi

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

# lintian --pedantic on the source and both packages: no error (E), warning (W) or pedantic
# tag (P); the information and experimental tags it also gives, and those that debian/'s
# lintian-overrides explain (O), are listed.
changes=$(ls "$work"/drizel_"${changelog_version}"_*.changes)
lintian --pedantic --display-info --display-experimental --show-overrides --tag-display-limit 0 \
  "$changes" >"$work/lintian.txt" 2>&1 || true
{ grep -v 'running with root privileges' "$work/lintian.txt" || true; } | sed 's/^/  lintian: /'
if grep -qE '^[EWP]: ' "$work/lintian.txt" || grep -q '^internal error' "$work/lintian.txt"; then
  fail "lintian --pedantic: $(grep -cE '^[EWP]: ' "$work/lintian.txt") errors, warnings or pedantic tags"
else
  ok "lintian --pedantic: no error, warning or pedantic tag on the source and both packages"
fi

[ "$failures" = 0 ] || exit 1
echo "check-package: all passed"
