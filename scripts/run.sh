#!/usr/bin/env bash
# Installs what building and running the program needs and is missing (not the test and web
# tools), builds the rain program without the tests and benchmarks, and starts it in the
# folder that holds its three picture and font files. The arguments go to the program (see the README); after
# a first "--" all of them do, so "scripts/run.sh -- --help" shows the program's own help.
#
#   scripts/run.sh [--] [drizel arguments...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/help.sh"
answer_help "$0" "$@"
[ "${1:-}" != -- ] || shift
cd "$root"
scripts/setup.sh run
cmake --preset program >/dev/null
cmake --build --preset program -j "$(nproc)" --target drizel
cd "$root/assets"
exec "$root/build/program/app/drizel" "$@"
