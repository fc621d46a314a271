#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks: with "run", only what building and running the
# rain program needs; with "test" (the default), also everything the tests, the benchmarks,
# the fuzzing, the packages and the web build need: Debian's packages, then the node modules
# that drive the browser in the web build's tests (npm ci, from package-lock.json). Runs
# apt-get directly as root, through sudo otherwise; installs nothing already there. While
# another apt or dpkg holds the package lock it waits for it, saying so, up to
# ZOLT_PACKAGE_LOCK_WAIT seconds (300).
#
#   scripts/setup.sh [run|test]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/help.sh"
answer_help "$0" "$@"
need=${1:-test}
case "$need" in
  run | test) ;;
  *)
    echo "setup: unknown argument '$need' (run or test)" >&2
    exit 2
    ;;
esac

# Building the program (the default preset's configuration without tests and benchmarks),
# and running it: SDL's own message boxes need the X core fonts.
run_packages=(
  cmake ninja-build g++ pkg-config libsdl2-dev libxrender-dev libxext-dev zlib1g-dev
  xfonts-base
)

# Everything else, for the test command.
test_packages=(
  # the unit tests and benchmarks; clang for the fuzz targets, and the format check
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev clang-format-14
  # end-to-end tests of the program in a real X server, and screenshots
  xvfb xauth xdotool x11-utils imagemagick openbox wmctrl
  # the end-to-end tests' framework (tests/e2e): pytest, X from Python, screenshots' pixels
  python3-pytest python3-xlib python3-pil
  # the rain in a terminal: its tests and its picture run it in tmux, its benchmark beside
  # cmatrix in tmux and in xterm; a font with half-width katakana draws the picture and xterm
  tmux cmatrix xterm fonts-vlgothic
  # the rain as xsecurelock's saver; on Wayland, in sway's headless back end, its screenshots
  # (grim), keys sent to it (wtype) and the idle daemon that starts it
  xsecurelock sway grim wtype swayidle
  # PCX files written by real tools for the picture tests, and the PCX benchmark's peer
  netpbm libsdl2-image-dev
  # the library's HTML reference, made from the public headers' comments
  doxygen
  # memory checking (scripts/check-valgrind.sh)
  valgrind
  # the install check renders the man pages; the package check reads the program's
  # library dependencies with dpkg-shlibdeps
  man-db dpkg-dev
  # the package check builds debian/ with dpkg-buildpackage (debhelper, and build-essential,
  # which every source package may assume) and runs lintian on it; the screensaver's settings
  # file is checked with xmllint and tried in xscreensaver itself
  debhelper build-essential lintian libxml2-utils xscreensaver
  # the library peers the blit benchmark measures against
  libpixman-1-dev
  # the web build: the compiler to WebAssembly, googletest's sources for the unit tests under
  # node, and the headless browser that the page's tests drive
  emscripten googletest chromium
  # the Windows build: the cross compiler, zlib for it, and wine to run its tests
  g++-mingw-w64-x86-64 libz-mingw-w64-dev wine wine64
)

packages=("${run_packages[@]}")
[ "$need" = run ] || packages+=("${test_packages[@]}")
missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

# The node modules, unless npm's record of those installed is newer than package-lock.json.
install_node_modules() {
  [ "$need" = test ] || return 0
  local installed="$root/node_modules/.package-lock.json"
  if [ ! -f "$installed" ] || [ "$root/package-lock.json" -nt "$installed" ]; then
    echo "setup: installing the node modules (npm ci)"
    (cd "$root" && npm ci --no-audit --no-fund --loglevel=error)
  fi
}

if [ ${#missing[@]} -eq 0 ]; then
  install_node_modules
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "setup: these packages are missing: ${missing[*]}" >&2
  echo "setup: installing them needs root, and neither root nor sudo is available here." >&2
  echo "setup: ask an administrator to run: apt-get install ${missing[*]}" >&2
  exit 1
fi

# apt-get ARGUMENTS, as root. While another apt or dpkg holds the package lock (an update or
# an installation going on beside this one), apt-get fails at once: it is tried again every
# 2 s until the lock is free, for up to ZOLT_PACKAGE_LOCK_WAIT seconds in all.
lock_wait=${ZOLT_PACKAGE_LOCK_WAIT:-300}
apt_get() {
  local errors waited=0 code
  errors=$(mktemp)
  while true; do
    code=0
    "${as_root[@]}" apt-get "$@" 2>"$errors" || code=$?
    if [ "$code" = 0 ] || ! grep -qiE 'could not get lock|unable to acquire the dpkg frontend lock' "$errors"; then
      cat "$errors" >&2
      rm -f "$errors"
      return "$code"
    fi
    if [ "$waited" -ge "$lock_wait" ]; then
      cat "$errors" >&2
      rm -f "$errors"
      echo "setup: the package lock was still held after ${lock_wait} s; try again once the other installation is done" >&2
      return "$code"
    fi
    if [ "$waited" = 0 ]; then
      echo "setup: another apt or dpkg holds the package lock ($(grep -oiE 'held by process [0-9]+( \([^)]*\))?' "$errors" | head -n 1 || echo "process unknown")); waiting for it, up to ${lock_wait} s"
    fi
    sleep 2
    waited=$((waited + 2))
  done
}

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt_get update -q
apt_get install -y -q --no-install-recommends "${missing[@]}"
install_node_modules
