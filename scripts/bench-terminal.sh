#!/usr/bin/env bash
# The rain in a terminal beside cmatrix, in one run: drizel --terminal in its three styles and
# cmatrix, each alone at 25 frames per second (cmatrix -u 4 waits 40 ms between its frames),
# first in tmux at 200 x 50, then in an xterm under Xvfb at 100 x 30 and 200 x 50. For each:
#
# - the bytes the program writes a second, and a frame at 25 a second, and its writes a second
#   (from /proc/PID/io: wchar and syscw);
# - the processor it takes and that its terminal takes (the tmux server; xterm and the X
#   server), in percent of one core, over the measuring time after a second of warming up.
#
# drizel runs with COLORTERM=truecolor (24-bit colour, the most bytes); cmatrix with its own
# defaults; xterm with VL Gothic (fonts-vlgothic), which has half-width katakana.
# BENCH_SECONDS (default 20) sets the measuring time.
#
#   scripts/bench-terminal.sh [BUILD_DIR]     (default build/ci)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/help.sh"
answer_help "$0" "$@"
source "$root/scripts/lib/x_server.sh"
build="$(cd "${1:-$root/build/ci}" && pwd)"
program=$build/app/drizel
seconds=${BENCH_SECONDS:-20}
rate=25
for tool in tmux cmatrix xterm Xvfb; do
  command -v "$tool" >/dev/null || {
    echo "bench-terminal: $tool is missing (scripts/setup.sh test installs it)" >&2
    exit 1
  }
done
cmake --build "$build" --target drizel >/dev/null
work="$(mktemp -d)"
socket=
cleanup() {
  [ -z "$socket" ] || tmux -S "$socket" kill-server 2>/dev/null || true
  x_server_stop
  rm -rf "$work"
}
trap cleanup EXIT
hz=$(getconf CLK_TCK)

names=("drizel --terminal" "drizel --terminal --style trails" "drizel --terminal --style grid"
  "cmatrix -u 4")
commands=("env COLORTERM=truecolor $program --terminal"
  "env COLORTERM=truecolor $program --terminal --style trails"
  "env COLORTERM=truecolor $program --terminal --style grid"
  "cmatrix -u 4")

# Processor time of processes so far, in clock ticks; bytes and writes of a process so far.
ticks() {
  local pid sum=0
  for pid in "$@"; do sum=$((sum + $(awk '{print $14 + $15}' "/proc/$pid/stat"))); done
  echo "$sum"
}
written() { awk '/^wchar:/ {w = $2} /^syscw:/ {c = $2} END {print w, c}' "/proc/$1/io"; }

# Waits until process $1 has written something, then a second more.
warm_up() {
  for _ in $(seq 600); do
    read -r bytes _ < <(written "$1")
    [ "$bytes" -gt 0 ] && break
    sleep 0.1
  done
  sleep 1
}

# Measures the program $1 (pid) with its terminal's processes after it; prints
# "bytes/s writes/s own% terminal%".
measure() {
  local own=$1
  shift
  local bytes1 writes1 bytes2 writes2 own1 own2 terminal1 terminal2
  warm_up "$own"
  read -r bytes1 writes1 < <(written "$own")
  own1=$(ticks "$own")
  terminal1=$(ticks "$@")
  sleep "$seconds"
  read -r bytes2 writes2 < <(written "$own")
  own2=$(ticks "$own")
  terminal2=$(ticks "$@")
  awk -v b=$((bytes2 - bytes1)) -v w=$((writes2 - writes1)) -v o=$((own2 - own1)) \
    -v t=$((terminal2 - terminal1)) -v s="$seconds" -v hz="$hz" \
    'BEGIN { printf "%d %d %.2f %.2f\n", b / s, w / s, o * 100 / (s * hz), t * 100 / (s * hz) }'
}

row() {
  awk -v n="$1" -v r="$rate" '{
    printf "%-34s %9d %8d %8d %7.2f %9.2f %7.2f\n", n, $1, $1 / r, $2, $3, $4, $3 + $4 }'
}

header() {
  printf '\n%s\n%-34s %9s %8s %8s %7s %9s %7s\n' "$1" "program" "bytes/s" "B/frame" \
    "writes/s" "own %" "$2 %" "sum %"
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
header "In tmux at 200 x 50 (terminal: the tmux server)" "tmux"
for i in "${!names[@]}"; do
  # A server of its own for each, on a socket of its own: a new one on the last one's socket
  # could meet that server as it ends.
  socket="$work/tmux-$i"
  # shellcheck disable=SC2086 # the command's words
  tmux -S "$socket" -f /dev/null new-session -d -x 200 -y 50 ${commands[$i]}
  server=$(tmux -S "$socket" display -p '#{pid}')
  pane=$(tmux -S "$socket" display -p '#{pane_pid}')
  measure "$pane" "$server" | row "${names[$i]}"
  tmux -S "$socket" kill-server
done

x_server_start 1920x1080 --no-window-manager
for size in 100x30 200x50; do
  header "In xterm at ${size/x/ x } under Xvfb (terminal: xterm and the X server)" "xterm+X"
  for i in "${!names[@]}"; do
    # shellcheck disable=SC2086 # the command's words
    xterm -u8 -fa "VL Gothic" -fs 9 -geometry "$size" -bg black -fg green -e ${commands[$i]} &
    terminal=$!
    child=
    for _ in $(seq 600); do
      child=$(cat "/proc/$terminal/task/"*/children 2>/dev/null | awk '{print $1}')
      [ -n "$child" ] && break
      sleep 0.1
    done
    # env execs the program in place, so the child is the program itself.
    measure "$child" "$terminal" "$x_server_pid" | row "${names[$i]}"
    kill "$terminal" 2>/dev/null || true
    wait "$terminal" 2>/dev/null || true
  done
done
printf '\nload average before %s, after %s; %d s each\n' "$load_before" \
  "$(cut -d' ' -f1-3 /proc/loadavg)" "$seconds"
