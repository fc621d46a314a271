#!/bin/bash
# Runs a Windows program under wine, in the wine prefix WINEPREFIX names, or in a scratch one
# of this user's when none is named; a prefix that does not exist yet is made first, once,
# however many runs start together. The cross build's tests run through this.
#
#   scripts/wine-run.sh PROGRAM.exe [ARGUMENT...]
set -euo pipefail
source "$(dirname "$0")/lib/help.sh"
answer_help "$0" "$@"
: "${WINEPREFIX:=${TMPDIR:-/tmp}/zolt-wine-$(id -u)}"
export WINEPREFIX
# No debug channels, and no offer to install the .NET and HTML engines the programs never use.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [[ ! -f $WINEPREFIX/system.reg ]]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  flock "$WINEPREFIX.lock" bash -c '[[ -f $WINEPREFIX/system.reg ]] || wineboot -i >/dev/null 2>&1'
fi
exec wine "$@"
