#!/usr/bin/env bash
# Checks that every script of scripts/ (and fuzz/run.sh, fuzz/build.sh) answers --help with
# its usage on standard output and exit code 0. A script is run with --help only when it
# visibly handles the flag (answer_help), so that one which does not is reported instead of
# started.
#
#   scripts/check-scripts.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/help.sh"
answer_help "$0" "$@"
cd "$root"

failures=0
for script in scripts/*.sh fuzz/run.sh fuzz/build.sh; do
  if ! grep -qE '^answer_help "\$0" "\$@"$|--help \| -h\)' "$script"; then
    echo "FAILED: $script does not answer --help" >&2
    failures=$((failures + 1))
    continue
  fi
  code=0
  usage=$(timeout 10 "$script" --help 2>/dev/null) || code=$?
  if [ "$code" -ne 0 ] || [ -z "$usage" ]; then
    echo "FAILED: $script --help: exit code $code, $(wc -l <<<"$usage") lines" >&2
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] || exit 1
echo "check-scripts: every script answers --help"
