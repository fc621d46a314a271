#!/usr/bin/env bash
# Checks the installation as a user gets it. Installs a build into a temporary prefix (as
# docs/building.md does, under $HOME/.local with HOME a temporary folder), then checks that only the
# public headers are there and that each compiles on its own, that man -l renders both man
# pages without a warning, that the library page's own program builds against the installed
# library with find_package exactly as docs/library.md writes it, and that a program reads the
# overlay's format list through the installed headers. Last, under Xvfb, it runs the
# installed rain from an empty folder: with the prefix moved elsewhere (the files found beside
# the program), with DRIZEL_DATA_DIR naming a copy of them, and with neither (exit code 103,
# the places searched named); each time the Welcome box, then green glyphs, and no ZOLT.LOG.
#
#   scripts/check-install.sh [BUILD_DIR]     (default build/ci; configured beforehand)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/help.sh"
answer_help "$0" "$@"
source "$root/scripts/lib/x_server.sh"
source "$root/scripts/lib/readme.sh"
cd "$root"
build=${1:-build/ci}
if [ ! -f "$build/CMakeCache.txt" ]; then
  echo "check-install: $build is not a configured build directory" >&2
  exit 1
fi
if ! grep -q '^ZOLT_BUILD_SDL:BOOL=ON' "$build/CMakeCache.txt"; then
  echo "check-install: $build is built without SDL, so without the program" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'x_server_stop; rm -rf "$work"' EXIT
source "$root/scripts/lib/checks.sh"

# What the install rules take; the tests and benchmarks are not needed here.
cmake --build "$build" --target drizel bgf zolt zolt_platform zolt_headless zolt_sdl >/dev/null
home=$work/home
prefix=$home/.local
cmake --install "$build" --prefix "$prefix" >/dev/null

# 1. The public headers alone, each one complete without the build's internal ones.
internal=(images/blit_lanes.h images/blit_kernels.h images/pixel_rules.h
  platform/headless/reset.h platform/short_address.h files/read_only_file.h
  files/bigfile_format.h platform/sdl)
installed_internal=()
for header in "${internal[@]}"; do
  [ -e "$prefix/include/zolt/$header" ] && installed_internal+=("$header")
done
if [ ${#installed_internal[@]} -eq 0 ]; then
  ok "no internal header is installed"
else
  fail "internal headers are installed: ${installed_internal[*]}"
fi
# Every installed header is one that a program reaches from zolt.h or the headless back end's
# script header; one that nothing public includes has no business being installed.
reached=$(cd "$prefix/include/zolt" && printf '#include "%s"\n' zolt.h platform/headless/script.h |
  c++ -std=c++20 -I. -x c++ - -MM -MF - -fsyntax-only | tr ' \\' '\n\n' | grep '\.h$' |
  sed 's|^\./||' | sort -u)
unreached=$(cd "$prefix/include/zolt" && find . -name '*.h' -printf '%P\n' | sort | comm -13 <(echo "$reached") -)
if [ -z "$unreached" ]; then
  ok "every installed header is reached from zolt.h or platform/headless/script.h"
else
  fail "installed headers that no public header includes: $(echo $unreached)"
fi
compile_alone() {  # compile_alone HEADER: fails when the header needs more than it includes
  echo "#include \"$1\"" | c++ -std=c++20 -fsyntax-only -Wall -Wextra -Werror \
    -I"$prefix/include/zolt" -x c++ - 2>&1 | sed "s|^|$1: |"
  return "${PIPESTATUS[1]}"
}
export -f compile_alone
export prefix
if (cd "$prefix/include/zolt" && find . -name '*.h' -printf '%P\n' | sort |
  xargs -P 4 -I{} bash -c 'compile_alone {}') >"$work/headers.log" 2>&1; then
  ok "each of the $(find "$prefix/include/zolt" -name '*.h' | wc -l) installed headers compiles on its own"
else
  fail "installed headers that do not compile on their own:"
  sed 's/^/  | /' "$work/headers.log" >&2
fi

# 2. The man pages.
for page in drizel bgf; do
  if MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1.gz" >"$work/$page.txt" \
    2>"$work/$page.warnings" && [ ! -s "$work/$page.warnings" ] && grep -q '^NAME' "$work/$page.txt"; then
    ok "man -l renders $page.1 ($(wc -l <"$work/$page.txt") lines)"
  else
    fail "man -l $page.1:"
    sed 's/^/  | /' "$work/$page.warnings" >&2
  fi
done

# 3. The library page's program, from the page's own blocks, against the installed library.
mkdir -p "$work/readme"
README_GROUPS=demo readme_script docs/library.md >"$work/demo.sh"
if (cd "$work/readme" && HOME=$home bash "$work/demo.sh") >"$work/demo.log" 2>&1 &&
  grep -qx "320 x 200, first pixel 07E0" "$work/demo.log"; then
  ok "the library page's program builds with find_package and runs"
else
  fail "the library page's program:"
  sed 's/^/  | /' "$work/demo.log" >&2
fi

# The overlay's format list, read through the installed headers by a program of its own on
# the headless back end (which offers R565 alone).
mkdir -p "$work/formats"
cat >"$work/formats/CMakeLists.txt" <<'EOF_CMAKE'
cmake_minimum_required(VERSION 3.25)
project(formats LANGUAGES CXX)
find_package(zolt CONFIG REQUIRED)
add_executable(formats formats.cpp)
target_link_libraries(formats PRIVATE zolt::zolt zolt::zolt_headless)
EOF_CMAKE
cat >"$work/formats/formats.cpp" <<'EOF_CPP'
#include <zolt.h>

#include <cstdio>

int main() {
  zolt::StartLibrary();
  zolt::OpenDisplay(320, 200);
  std::printf("%u formats:", zolt::overlayCaps.sourceFormatCount);
  for (const uint32_t& format : zolt::OverlaySourceFormats()) {
    std::printf(" %.4s", reinterpret_cast<const char*>(&format));  // a FOURCC, first byte first
  }
  std::printf("\n");
  zolt::CloseDisplay();
}
EOF_CPP
if (cd "$work/formats" && cmake -S . -B build -DCMAKE_PREFIX_PATH="$prefix" &&
  cmake --build build && build/formats) >"$work/formats.log" 2>&1 &&
  grep -qx "1 formats: R565" "$work/formats.log"; then
  ok "a program on the installed library reads the overlay's format list"
else
  fail "the overlay's format list through the installed library:"
  sed 's/^/  | /' "$work/formats.log" >&2
fi

# 4. The installed rain from an empty folder, its files found through the search path.
moved=$work/moved
mv "$prefix" "$moved"
x_server_start 640x480
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

# rain NAME [VARIABLE=VALUE...]: runs the moved program in a new empty folder, dismisses the
# Welcome box, checks for green glyphs, closes the window and checks exit code and log.
rain() {
  local name=$1 dir=$work/run-$1
  shift
  mkdir -p "$dir"
  (cd "$dir" && exec env "$@" "$moved/bin/drizel") >"$dir/out" 2>"$dir/err" &
  local pid=$! means
  if ! dismiss_box Welcome; then
    fail "$name: no Welcome box, or it did not close"
    wait_for_exit "$pid" 0
    sed 's/^/  | /' "$dir/err" >&2
    return
  fi
  wait_for_window 'Brightpane Drizel' >/dev/null
  if means=$(wait_for_glyphs "$dir/screen.png" G); then
    ok "$name: the Welcome box, then green glyphs ($means)"
  else
    fail "$name: no green glyphs ($means)"
  fi
  wmctrl -c 'Brightpane Drizel'
  wait_for_exit "$pid"
  [ "$exit_code" = 0 ] || fail "$name: exit code $exit_code"
  [ ! -e "$dir/ZOLT.LOG" ] || fail "$name: a log was written: $(cat "$dir/ZOLT.LOG")"
}

rain "files beside the moved program"
missing=
for set in binary hex decimal latin dna drizel; do
  [ -f "$moved/share/drizel/glyphs/$set.pcx" ] || missing="$missing $set"
done
[ -z "$missing" ] && ok "every glyph set is installed in share/drizel/glyphs/" ||
  fail "glyph sets not installed:$missing"
data=$work/data
cp -r "$moved/share/drizel" "$data"
rm -r "$moved/share/drizel"
rain "files in DRIZEL_DATA_DIR" DRIZEL_DATA_DIR="$data"

# Neither: the documented failure, with the places named.
dir=$work/run-nowhere
mkdir -p "$dir"
code=0
(cd "$dir" && timeout 10 "$moved/bin/drizel") >/dev/null 2>"$dir/err" || code=$?
if [ "$code" = 103 ] && grep -qF "searched the current directory, \"$moved/share/drizel\"" "$dir/err" &&
  grep -q "File : Arrow.spr" "$dir/ZOLT.LOG"; then
  ok "no place with the files ends with 103: $(cat "$dir/err")"
else
  fail "no place with the files: exit code $code, $(cat "$dir/err")"
fi

if [ "$failures" -ne 0 ]; then
  echo "check-install: $failures failed" >&2
  exit 1
fi
echo "check-install: all passed"
