#!/usr/bin/env bash
# The Windows build: the library, the programs and the unit tests cross-built with mingw-w64
# (the windows preset); the unit tests and the back-end contract on the Win32 back end run
# under wine, the contract in an X server of its own; then drizel.scr end to end under wine in
# Xvfb (tests/e2e/test_windows_saver.py). Everything runs in a wine prefix of this run's own,
# made for it and removed after.
#
#   scripts/test-windows.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/help.sh"
answer_help "$0" "$@"
source "$root/scripts/lib/x_server.sh"
cd "$root"

WINEPREFIX="$(mktemp -d "${TMPDIR:-/tmp}/zolt-wine.XXXXXX")"
export WINEPREFIX
# The prefix's wine server ends with the run, before its folder goes.
trap 'x_server_stop; wineserver -k >/dev/null 2>&1 || true; rm -rf "$WINEPREFIX"' EXIT
rmdir "$WINEPREFIX"  # scripts/wine-run.sh makes the prefix in it

cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)"
x_server_start 1024x768 --no-window-manager
ctest --preset windows -j "$(nproc)"
x_server_stop
unset DISPLAY

# Debian's python3, which has python3-xlib and python3-pytest, whatever python3 is first.
ZOLT_WINDOWS_BUILD=build/windows /usr/bin/python3 -m pytest -q tests/e2e/test_windows_saver.py
