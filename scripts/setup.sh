#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, run and test the project: Debian's
# packages, then the node modules that drive the browser in the web build's tests (npm ci,
# from package-lock.json). Runs apt-get directly as root, through sudo otherwise; installs
# nothing already there.
#
#   scripts/setup.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/help.sh"
answer_help "$0" "$@"

packages=(
  # build
  cmake ninja-build g++ pkg-config libsdl2-dev libgtest-dev libgmock-dev libbenchmark-dev
  libxrender-dev libxext-dev
  clang-14 libclang-rt-14-dev clang-format-14
  # end-to-end tests of the program in a real X server, and screenshots
  xvfb xauth xdotool x11-utils imagemagick xfonts-base openbox wmctrl
  # PCX files written by real tools for the picture tests, and the PCX benchmark's peer
  netpbm libsdl2-image-dev
  # zlib compresses the asset preview's PNG, and reads it back in its tests
  zlib1g-dev
  # the library's HTML reference, made from the public headers' comments
  doxygen
  # memory checking (scripts/check-valgrind.sh)
  valgrind
  # the install check renders the man pages; the package check reads the program's
  # library dependencies with dpkg-shlibdeps
  man-db dpkg-dev
  # the package check runs lintian on both packages; the screensaver's settings file is
  # checked with xmllint and tried in xscreensaver itself
  lintian libxml2-utils xscreensaver
  # the library peers the blit benchmark measures against
  libpixman-1-dev
  # the web build: the compiler to WebAssembly, googletest's sources for the unit tests under
  # node, and the headless browser that the page's tests drive
  emscripten googletest chromium
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

# The node modules, unless npm's record of those installed is newer than package-lock.json.
install_node_modules() {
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

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
install_node_modules
