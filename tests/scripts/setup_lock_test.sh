#!/usr/bin/env bash
# scripts/setup.sh against a stand-in apt-get that fails as apt-get does while another apt
# holds the package lock: each row is how many calls find the lock held, the longest wait
# allowed, and what must follow. A lock that is let go in time is waited for, with one line
# saying so; one held too long, or another failure of apt-get, ends the set-up with apt-get's
# error shown. Then what each need installs: "run" what builds and runs the program, without
# the test and web tools and the node modules; "test" those too.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

mkdir -p "$work/bin"
# No package is installed, and the set-up runs as root.
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
printf '#!/bin/sh\n[ "$1" = -u ] && echo 0 || exec /usr/bin/id "$@"\n' >"$work/bin/id"
cat >"$work/bin/apt-get" <<'EOF_APT'
#!/bin/sh
# Records the call; the first $HELD calls find the lock held; $OTHER_ERROR fails otherwise.
echo "$*" >>"$CALLS"
held=$(grep -c '' "$CALLS")
if [ "$held" -le "$HELD" ]; then
  echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)" >&2
  exit 100
fi
if [ -n "$OTHER_ERROR" ]; then echo "E: $OTHER_ERROR" >&2; exit 100; fi
exit 0
EOF_APT
chmod +x "$work/bin/"*

# held calls | longest wait (s) | exit code | apt-get calls | waiting lines | text on stderr
rows=(
  '0|10|0|2|0|'
  '2|10|0|4|1|'
  '99|3|100|3|1|still held after 3 s'
  '0|10|100|1|0|Unable to locate package nosuch'
)
for row in "${rows[@]}"; do
  IFS='|' read -r held wait want_code want_calls want_lines want_error <<<"$row"
  : >"$work/calls"
  other=
  [ "$want_error" != "Unable to locate package nosuch" ] || other="Unable to locate package nosuch"
  code=0
  PATH="$work/bin:$PATH" CALLS="$work/calls" HELD=$held OTHER_ERROR=$other \
    ZOLT_PACKAGE_LOCK_WAIT=$wait bash "$root/scripts/setup.sh" run >"$work/out" 2>"$work/err" ||
    code=$?
  calls=$(grep -c '' "$work/calls" || true)
  lines=$(grep -c 'holds the package lock (held by process 4242 (apt-get)); waiting' "$work/out" || true)
  if [ "$code" != "$want_code" ] || [ "$calls" != "$want_calls" ] || [ "$lines" != "$want_lines" ] ||
    { [ -n "$want_error" ] && ! grep -qF "$want_error" "$work/err"; }; then
    echo "FAILED: held $held, wait $wait: exit $code (want $want_code), $calls apt-get calls" \
      "(want $want_calls), $lines waiting lines (want $want_lines)" >&2
    sed 's/^/  out | /' "$work/out" >&2
    sed 's/^/  err | /' "$work/err" >&2
    failures=$((failures + 1))
  fi
done
# need | a package that must be installed | one that must not (none: -) | whether npm ci runs
# (no; -: as the checkout's node modules are)
printf '#!/bin/sh\necho "$*" >>"$CALLS.npm"\n' >"$work/bin/npm"
chmod +x "$work/bin/npm"
needs=(
  'run|libsdl2-dev|emscripten|no'
  'run|xfonts-base|chromium|no'
  'run|cmake|xvfb|no'
  'test|emscripten|-|-'
)
for row in "${needs[@]}"; do
  IFS='|' read -r need wanted unwanted node <<<"$row"
  : >"$work/calls"
  rm -f "$work/calls.npm"
  PATH="$work/bin:$PATH" CALLS="$work/calls" HELD=0 OTHER_ERROR= \
    bash "$root/scripts/setup.sh" "$need" >/dev/null 2>&1 || true
  installed=" $(grep '^install' "$work/calls" | head -n 1) "
  npm_ran=no
  [ -f "$work/calls.npm" ] && npm_ran=yes
  if [[ "$installed" != *" $wanted "* ]] || { [ "$unwanted" != - ] && [[ "$installed" == *" $unwanted "* ]]; } ||
    { [ "$node" != - ] && [ "$npm_ran" != "$node" ]; }; then
    echo "FAILED: setup.sh $need installs:$installed(want $wanted, not $unwanted; npm ci: $npm_ran)" >&2
    failures=$((failures + 1))
  fi
done
[ "$failures" = 0 ] && echo "setup_lock_test: all passed"
