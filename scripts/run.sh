#!/usr/bin/env bash
# Installs what is missing, builds the rain program and starts it in the folder that holds
# its three picture and font files. The arguments go to the program (see the README); after
# a first "--" all of them do, so "scripts/run.sh -- --help" shows the program's own help.
#
#   scripts/run.sh [--] [drizel arguments...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/help.sh"
answer_help "$0" "$@"
[ "${1:-}" != -- ] || shift
cd "$root"
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target drizel
cd "$root/assets"
exec "$root/build/default/app/drizel" "$@"
