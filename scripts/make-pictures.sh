#!/usr/bin/env bash
# Makes the README's gallery pictures anew from the program built in BUILD_DIR: each look of
# the rain in an X server of its own (Xvfb), written into docs/ (or OUTPUT_DIR).
#
#   scripts/make-pictures.sh [BUILD_DIR [OUTPUT_DIR]]     (default build/ci and docs/)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/help.sh"
answer_help "$0" "$@"
build=${1:-$root/build/ci}
output=${2:-$root/docs}
cmake --build "$build" --target drizel >/dev/null
/usr/bin/python3 "$root/scripts/lib/pictures.py" "$build" "$output"
