#!/usr/bin/env bash
# The program as xscreensaver's screensaver. Checks the settings file xscreensaver/drizel.xml
# with xmllint (against xscreensaver's schema where one is installed, else for being well
# formed), installs the build into a prefix, and starts xscreensaver 6 under Xvfb as an
# ordinary user (it refuses root: as root this script makes a system user, drizel-saver, for
# it) with only the installed program in its list. Activated, the rain covers the screen (a
# screenshot with green glyphs); cycled, xscreensaver's log says the program it stopped
# "exited normally with SIGTERM"; deactivated, nothing of the program is left running.
#
#   scripts/test-saver-e2e.sh [BUILD_DIR]     (default build/ci; configured beforehand)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/help.sh"
answer_help "$0" "$@"
build="$(cd "${1:-$root/build/ci}" && pwd)"
source "$root/scripts/lib/x_server.sh"
source "$root/scripts/lib/checks.sh"

settings="$root/xscreensaver/drizel.xml"
schema=$(find /usr/share/xscreensaver /usr/share/doc/xscreensaver -name 'xss.xsd' 2>/dev/null | head -n 1)
if [ -n "$schema" ]; then
  xmllint --noout --schema "$schema" "$settings" && ok "drizel.xml follows $schema" ||
    fail "drizel.xml does not follow $schema"
else
  xmllint --noout "$settings" && ok "drizel.xml is well formed (no schema of xscreensaver's here)" ||
    fail "drizel.xml is not well formed"
fi

work=$(mktemp -d)
saver_pid=
stop_saver() {
  [ -n "$saver_pid" ] || return 0
  kill "$saver_pid" 2>/dev/null || true
  wait "$saver_pid" 2>/dev/null || true
  saver_pid=
}
trap 'stop_saver; x_server_stop; rm -rf "$work"' EXIT
chmod 755 "$work"
cmake --build "$build" --target drizel bgf glyph_sets package_docs >/dev/null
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
# Ready once it answers.
for _ in $(seq 50); do
  saver xscreensaver-command -version >/dev/null 2>&1 && break
  sleep 0.2
done

# Activated: the program runs in the saver's window.
saver xscreensaver-command -activate >/dev/null 2>&1
forked() { grep -c "forked \"$program" "$log" 2>/dev/null || true; }
for _ in $(seq 50); do [ "$(forked)" -ge 1 ] && break; sleep 0.2; done
sleep 2
import -window root "$work/rain.png"
means=$(convert "$work/rain.png" -format '%[fx:mean.r] %[fx:mean.g] %[fx:mean.b]' info:)
read -r red green blue <<<"$means"
if awk -v r="$red" -v g="$green" -v b="$blue" 'BEGIN { exit !(g > 0.05 && g > 1.5 * r && g > 1.5 * b) }'; then
  ok "activated, the rain covers the screen (red $red, green $green, blue $blue)"
else
  fail "activated, no rain on the screen (red $red, green $green, blue $blue)"
fi

# Cycled: the saver stops the program with SIGTERM and says how it ended.
saver xscreensaver-command -cycle >/dev/null 2>&1
ended=
for _ in $(seq 50); do
  ended=$(grep -E "child pid [0-9]+ \($program\) (exited|unexpectedly|terminated)" "$log" | head -n 1) || true
  [ -n "$ended" ] && break
  sleep 0.2
done
if grep -q "exited normally with SIGTERM" <<<"$ended"; then
  ok "cycled, the saver's log: ${ended#*: [0-9]*: }"
else
  fail "cycled, the saver's log: ${ended:-no line on how the program ended}"
fi

# Deactivated: the saver ends the program it runs, and none is left.
saver xscreensaver-command -deactivate >/dev/null 2>&1
left=
for _ in $(seq 50); do
  left=$(pgrep -u "$user" -f "^$program" || true)
  [ -z "$left" ] && break
  sleep 0.2
done
[ -z "$left" ] && ok "deactivated, nothing of the program is left running" ||
  fail "deactivated, still running: $(echo $left)"
if grep -q "abnormally" "$log"; then fail "the saver's log: $(grep abnormally "$log")"; fi

stop_saver
if [ "$failures" = 0 ]; then
  echo "saver end-to-end: all passed"
else
  echo "saver end-to-end: $failures FAILED; the saver's log:" >&2
  sed 's/^/  | /' "$log" >&2
  exit 1
fi
