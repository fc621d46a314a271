#!/usr/bin/env bash
# Builds everything and runs every test: the format check, the check for merge-conflict
# markers left in tracked files, the layer check of the includes, the unit tests in an
# optimised build with warnings as errors (again with the processor path capped at plain and
# at SSE2), and the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer;
# the SDL back end built without its X11 calls;
# the installation (and a program built on the installed library), the Debian package, and
# the display and the rain program end to end in X servers of their own (pytest, tests/e2e);
# the Windows build with its unit tests under wine; every runnable command of the README in a
# scratch clone; and the fuzz targets (their corpora replayed, then a short run each). Fails
# when any step fails.
#
#   scripts/test.sh
#
# Each X server it starts takes the first free display number of ZOLT_X_DISPLAYS, when that is
# set ("140 141 142"); otherwise any free one.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/help.sh"
answer_help "$0" "$@"
cd "$root"

scripts/setup.sh test

step() { printf '\n==> %s\n' "$*"; }

step "format check"
scripts/check-format.sh

step "no merge-conflict marker in a tracked file"
scripts/check-markers.sh

step "layer check: each module includes only itself and those below it"
scripts/check-layers.sh

step "every script answers --help"
scripts/check-scripts.sh

jobs=$(nproc)
for preset in ci sanitize; do
  step "build and unit tests ($preset)"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
  if [ "$preset" = ci ]; then
    # The uncapped run took the widest path; the same tests again on each one below it.
    for path in plain sse2; do
      step "unit tests (ci) with ZOLT_CPU_PATH=$path"
      ZOLT_CPU_PATH=$path ctest --preset ci -j "$jobs"
    done
    step "the installation: headers, man pages, a program on the library, the rain from anywhere"
    scripts/check-install.sh build/ci
    step "the Debian packages: the split, the sizes, the version and lintian"
    scripts/check-package.sh
    step "end to end (pytest, tests/e2e): the display, the rain program, its terminal and lockers"
    # Debian's python3, which has python3-xlib and python3-pytest, whatever python3 is first
    # on the PATH.
    /usr/bin/python3 -m pytest -q tests/e2e --build build/ci
  fi
done

step "the SDL back end without its X11 calls builds, and reads no X11 header"
cmake --preset sdl-alone >/dev/null
cmake --build --preset sdl-alone -j "$jobs"
if ninja -C build/sdl-alone -t deps | grep -q '/X11/'; then
  echo "FAILED: the build without X11 read an X11 header:" >&2
  ninja -C build/sdl-alone -t deps | grep '/X11/' | sort -u | head >&2
  exit 1
fi

step "the web build: unit tests under node, the page in headless chromium"
scripts/test-web.sh

step "the Windows build: cross-built with mingw-w64, the unit tests under wine"
scripts/test-windows.sh

step "every runnable command of the README and docs/, in a scratch clone"
scripts/check-readme.sh

step "the README's pictures, made anew from the program (into a scratch folder)"
pictures=$(mktemp -d)
scripts/make-pictures.sh build/ci "$pictures"
rm -rf "$pictures"

step "fuzzing: every corpus replayed, then every target fuzzed for a short time"
scripts/fuzz-check.sh

step "all tests passed"
