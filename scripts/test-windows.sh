#!/usr/bin/env bash
# The Windows build: the library, the programs and the unit tests cross-built with mingw-w64
# (the windows preset); the unit tests and the back-end contract on the Win32 back end run
# under wine, the contract in an X server of its own; the release archive, whose drizel.scr may
# need none but the system's own DLLs; then that drizel.scr, taken alone out of the archive, end
# to end under wine in Xvfb (tests/e2e/test_windows_saver.py). Everything runs in a wine prefix
# of this run's own, made for it and removed after.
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
alone="$(mktemp -d)"
trap 'x_server_stop; wineserver -k >/dev/null 2>&1 || true; rm -rf "$WINEPREFIX" "$alone"' EXIT
rmdir "$WINEPREFIX"  # scripts/wine-run.sh makes the prefix in it

# The DLLs that every Windows has; a program that needs any other cannot travel alone.
system_dlls="advapi32 gdi32 kernel32 msvcrt ole32 shell32 user32 winmm"

cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)"
x_server_start 1024x768 --no-window-manager
# The windows test preset runs a failed test once more: under load, wine has at times ended a
# test program at once with nothing on its output, where the same test passes natively and on
# a second run. A test that fails twice fails the step.
ctest --preset windows -j "$(nproc)"
x_server_stop
unset DISPLAY

cmake --build --preset windows --target windows_zip
archive=$(ls "$root"/build/windows/drizel-windows-*.zip)
(cd "$alone" && cmake -E tar xf "$archive" drizel.scr)
for dll in $(x86_64-w64-mingw32-objdump -p "$alone/drizel.scr" | sed -n 's/^\tDLL Name: //p'); do
  if ! grep -qw "$(tr '[:upper:]' '[:lower:]' <<<"${dll%.*}")" <<<"$system_dlls"; then
    echo "test-windows: drizel.scr needs $dll, which Windows does not have" >&2
    exit 1
  fi
done

# Debian's python3, which has python3-xlib and python3-pytest, whatever python3 is first.
ZOLT_WINDOWS_BUILD=build/windows ZOLT_WINDOWS_SAVER="$alone/drizel.scr" \
  /usr/bin/python3 -m pytest -q tests/e2e/test_windows_saver.py
