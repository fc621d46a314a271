#!/usr/bin/env bash
# Builds the rain program and starts it in the folder that holds its three picture and font
# files. Arguments are passed on to the program (see the README).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target drizel
cd "$root/assets"
exec "$root/build/default/app/drizel" "$@"
