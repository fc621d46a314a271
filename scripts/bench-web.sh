#!/usr/bin/env bash
# Unpaced frames per second of the 640 x 480 rain (drizel --no-welcome 640 480 0) in headless
# chromium against the native build, in one run: the page built with WebAssembly SIMD (its
# vector paths, then capped to the plain ones with ?cpu=plain), the page built without SIMD,
# and the native program on SDL in an Xvfb screen of the page's size (800 x 600), with its
# vector paths and with ZOLT_CPU_PATH=plain. Frames are counted where they are shown: in the
# page, and for the native program by a counter of SDL's presents loaded beside it.
# BENCH_SECONDS (default 10) sets the measuring time.
#
#   scripts/bench-web.sh [NATIVE_BUILD_DIR]     (default build/ci)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/help.sh"
answer_help "$0" "$@"
source "$root/scripts/lib/web_env.sh"
source "$root/scripts/lib/x_server.sh"
native="$(cd "${1:-$root/build/ci}" && pwd)"
seconds=${BENCH_SECONDS:-10}
cd "$root"

work="$(mktemp -d)"
trap 'x_server_stop; rm -rf "$work"' EXIT

# The pages: the web preset's, and one built without SIMD beside it.
cmake --preset web >/dev/null
cmake --build --preset web --target drizel >/dev/null
cmake -S . -B build/web-no-simd --preset web -DZOLT_WASM_SIMD=OFF -DZOLT_BUILD_TESTS=OFF >/dev/null
cmake --build build/web-no-simd --target drizel >/dev/null
cmake --build "$native" --target drizel >/dev/null
cc -O2 -shared -fPIC -o "$work/frame_counter.so" bench/web/frame_counter.c -ldl

query='?no-welcome&640&480&0'
simd=$(node scripts/web/page-bench.mjs build/web/app "$seconds" "$query" "$query&cpu=plain")
no_simd=$(node scripts/web/page-bench.mjs build/web-no-simd/app "$seconds" "$query")

x_server_start 800x600
native_fps() {  # native_fps [ENV=VALUE...]
  rm -f "$work/count"
  (
    cd "$work"
    env "$@" ZOLT_FRAME_COUNT_FILE="$work/count" LD_PRELOAD="$work/frame_counter.so" \
      DRIZEL_DATA_DIR="$root/assets" "$native/app/drizel" --no-welcome 640 480 0 &
    pid=$!
    sleep $((seconds + 2))
    kill -TERM "$pid"
    wait "$pid" || true
  )
  awk '{ printf "%.1f", $1 / $2 }' "$work/count"
}
native_best=$(native_fps)
native_plain=$(native_fps ZOLT_CPU_PATH=plain)

printf '%-52s %10s\n' "unpaced 640 x 480 rain, frames per second" "fps"
printf '%-52s %10s\n' "page, WebAssembly SIMD (sse2 path)" "$(sed -n 1p <<<"$simd" | cut -d' ' -f2)"
printf '%-52s %10s\n' "page, WebAssembly SIMD build, ?cpu=plain" "$(sed -n 2p <<<"$simd" | cut -d' ' -f2)"
printf '%-52s %10s\n' "page, built without SIMD" "$(cut -d' ' -f2 <<<"$no_simd")"
printf '%-52s %10s\n' "native drizel on SDL, Xvfb 800 x 600" "$native_best"
printf '%-52s %10s\n' "native drizel, ZOLT_CPU_PATH=plain" "$native_plain"
