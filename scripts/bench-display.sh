#!/usr/bin/env bash
# Runs bench/display_bench (frames through the SDL back end, the paced rate at 25, 60 and 144
# frames per second by each method over 10 s) in an Xvfb server of its own, full screen at
# 1024 x 768, once through the window surface and once through a texture.
#
#   scripts/bench-display.sh [BUILD_DIR] [benchmark flags...]     (default build/default)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/help.sh"
answer_help "$0" "$@"
source "$root/scripts/lib/x_server.sh"
build="$(cd "${1:-$root/build/default}" && pwd)"
shift || true
cmake --build "$build" --target display_bench >/dev/null
trap x_server_stop EXIT
x_server_start 1024x768
for present in surface texture; do
  echo "==> ZOLT_PRESENT=$present"
  ZOLT_PRESENT=$present SDL_VIDEODRIVER=x11 "$build/bench/display_bench" "$@"
done
