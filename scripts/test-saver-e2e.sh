#!/usr/bin/env bash
# The program as xscreensaver's screensaver. Checks the settings file xscreensaver/drizel.xml
# with xmllint (against xscreensaver's schema where one is installed, else for being well
# formed), installs the build into a prefix, and starts xscreensaver 6 under Xvfb as an
# ordinary user (it refuses root: as root this script makes a system user, drizel-saver, for
# it) with only the installed program in its list. Activated, the rain covers the screen
# (green glyphs in every quarter of a screenshot); cycled, xscreensaver's log says the program
# it stopped "exited normally with SIGTERM"; deactivated, nothing of the program is left
# running. Every step waits for what it looks for, with a time limit.
#
#   scripts/test-saver-e2e.sh [BUILD_DIR]     (default build/ci; configured beforehand)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/e2e.sh"
e2e_begin "$0" "${1:-}" drizel bgf glyph_sets package_docs
saver_pid=
stop_saver() {
  [ -n "$saver_pid" ] || return 0
  kill "$saver_pid" 2>/dev/null || true
  wait "$saver_pid" 2>/dev/null || true
  saver_pid=
}
trap 'stop_saver; e2e_end' EXIT

settings="$root/xscreensaver/drizel.xml"
schema=$(find /usr/share/xscreensaver /usr/share/doc/xscreensaver -name 'xss.xsd' 2>/dev/null | head -n 1)
if [ -n "$schema" ]; then
  xmllint --noout --schema "$schema" "$settings" && ok "drizel.xml follows $schema" ||
    fail "drizel.xml does not follow $schema"
else
  xmllint --noout "$settings" && ok "drizel.xml is well formed (no schema of xscreensaver's here)" ||
    fail "drizel.xml is not well formed"
fi

chmod 755 "$work"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
program="$work/prefix/bin/drizel"

# xscreensaver runs as an ordinary user: this one, or the test's own when this is root.
as_user=()
user=$(id -un)
if [ "$(id -u)" -eq 0 ]; then
  user=drizel-saver
  id "$user" >/dev/null 2>&1 ||
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user"
  as_user=(runuser -u "$user" --)
fi
home=$work/home
mkdir "$home"
# Its settings: no fading, no lock, no splash, only this program.
cat >"$home/.xscreensaver" <<SETTINGS
timeout:	0:30:00
lock:		False
fade:		False
unfade:		False
splash:		False
dpmsEnabled:	False
mode:		one
selected:	0
programs:	\\
  "Drizel"  $program --root  \\n\\

SETTINGS
chown -R "$user" "$home"
log=$home/saver.log
saver() { "${as_user[@]}" env HOME="$home" DISPLAY="$DISPLAY" "$@"; }

x_server_start 800x600 --no-window-manager || exit 1
saver xscreensaver --no-splash --verbose --log "$log" >"$work/saver.out" 2>&1 &
saver_pid=$!
answers() { saver xscreensaver-command -version >/dev/null 2>&1; }
wait_until 10 answers || fail "xscreensaver does not answer: $(cat "$work/saver.out")"

# Activated: the program runs in the saver's window, and its rain covers the screen: every
# quarter of it shows green glyphs.
saver xscreensaver-command -activate >/dev/null 2>&1
forked() { grep -q "forked \"$program" "$log" 2>/dev/null; }
wait_until 10 forked || fail "activated, the saver's log says nothing of starting $program"
if means=$(wait_for_glyphs "$work/rain.png" G); then
  convert "$work/rain.png" -crop 2x2@ +repage "$work/quarter-%d.png"
  bare=
  for quarter in 0 1 2 3; do
    shows_glyphs_in "$work/quarter-$quarter.png" G >/dev/null || bare+=" $quarter"
  done
  if [ -z "$bare" ]; then
    ok "activated, the rain covers the screen ($means)"
  else
    fail "activated, no rain in the quarters$bare of the screen (0 top left, 3 bottom right; $means)"
  fi
else
  fail "activated, no rain on the screen ($means)"
fi

# Cycled: the saver stops the program with SIGTERM and says how it ended.
saver xscreensaver-command -cycle >/dev/null 2>&1
how_it_ended() { grep -E "child pid [0-9]+ \($program\) (exited|unexpectedly|terminated)" "$log"; }
ended=$(poll_until_found how_it_ended) || true
if grep -q "exited normally with SIGTERM" <<<"$ended"; then
  ok "cycled, the saver's log: ${ended#*: [0-9]*: }"
else
  fail "cycled, the saver's log: ${ended:-no line on how the program ended}"
fi

# Deactivated: the saver ends the program it runs, and none is left.
saver xscreensaver-command -deactivate >/dev/null 2>&1
running() { pgrep -u "$user" -f "^$program"; }
nothing_left() { ! running >/dev/null; }
if wait_until 10 nothing_left; then ok "deactivated, nothing of the program is left running"; else
  fail "deactivated, still running: $(echo $(running))"
fi
if grep -q "abnormally" "$log"; then fail "the saver's log: $(grep abnormally "$log")"; fi

stop_saver
if [ "$failures" = 0 ]; then
  echo "saver end-to-end: all passed"
else
  echo "saver end-to-end: $failures FAILED; the saver's log:" >&2
  sed 's/^/  | /' "$log" >&2
  exit 1
fi
