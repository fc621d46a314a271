#!/usr/bin/env bash
# Fails when a tracked file still holds a merge-conflict marker: a line that begins with
# seven '<', seven '>' (each then a blank or the line's end) or a line of exactly seven '='.
# Binary files are left out. Lists every such line as FILE:LINE:TEXT.
#
#   scripts/check-markers.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/help.sh"
answer_help "$0" "$@"
cd "$root"

# The pattern is built from pieces so that this file does not match itself.
lt='<<<<<<<' gt='>>>>>>>' eq='======='
code=0
git grep -n -I -E "^(${lt}( |\$)|${eq}\$|${gt}( |\$))" -- . >&2 || code=$?
case $code in
  0)
    echo "FAILED: merge-conflict markers in tracked files (above)" >&2
    exit 1
    ;;
  1) echo "check-markers: no merge-conflict marker in a tracked file" ;;
  *) exit "$code" ;;
esac
