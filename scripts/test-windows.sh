#!/usr/bin/env bash
# The Windows build: the library, the programs and the unit tests cross-built with mingw-w64
# (the windows preset), then the unit tests run under wine on the headless back end, in a wine
# prefix of this run's own that is made for it and removed after.
#
#   scripts/test-windows.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/help.sh"
answer_help "$0" "$@"
cd "$root"

WINEPREFIX="$(mktemp -d "${TMPDIR:-/tmp}/zolt-wine.XXXXXX")"
export WINEPREFIX
# The prefix's wine server ends with the run, before its folder goes.
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$WINEPREFIX"' EXIT
rmdir "$WINEPREFIX"  # scripts/wine-run.sh makes the prefix in it

cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)"
ctest --preset windows -j "$(nproc)"
