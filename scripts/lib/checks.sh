# Counting checks for the test scripts: each check says ok or FAILED and the script goes on;
# at the end it looks at $failures. Sourced, not run:
#
#   source "$root/scripts/lib/checks.sh"
#   [ "$code" = 0 ] && ok "the run ends with 0" || fail "exit code $code"
#   [ "$failures" = 0 ] || exit 1

failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }
