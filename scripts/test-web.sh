#!/usr/bin/env bash
# The web build end to end: the page and the unit tests built with emscripten (the web
# preset), the unit tests run under node, then the page served from 127.0.0.1 and driven in
# headless chromium: the Welcome dialog and Return, green glyphs that move, ?zoom=2, ?colour=red,
# refusals shown on the page, Escape, and 25 frames per second counted in the page over 10 s
# by the timer and by polling. Its screenshots are left in build/web/screenshots/.
#
#   scripts/test-web.sh
#
# The page is served on the first free port of ZOLT_WEB_PORTS ("8150 8151") when that is
# set, else on any free one.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/help.sh"
answer_help "$0" "$@"
source "$root/scripts/lib/web_env.sh"
cd "$root"

cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc)"
ctest --preset web
node scripts/web/page-test.mjs build/web/app build/web/screenshots
