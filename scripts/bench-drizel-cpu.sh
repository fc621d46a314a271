#!/usr/bin/env bash
# The rain program beside its peers and beside the floor at three screen sizes, in one run:
# processor, memory and start-up of drizel (full screen, bilinear, and --root at the zoom of
# the screen's height / 540), xmatrix (the X11 rain of the xscreensaver hacks), cmatrix in an
# xterm, and the two floor programs of bench/: floor_put (every pixel of a screen-sized 32-bit
# image rewritten and put with XShmPutImage) and floor_render (the same for an image of 1/2 and
# of 1/4 of the screen's width and height, scaled by X Render, nearest). Each runs alone in an Xvfb server with openbox
# of 800 x 600, 1920 x 1080 and 3840 x 2160, at 25 frames per second, one after the other:
#
# - processor: the share of one core that the program (with its terminal for cmatrix) and the
#   X server take over the measuring time, after the first rain and one second more;
# - memory: the program's peak resident memory (VmHWM) at each size, in MB;
# - start-up: from the program's exec to the first rain on the screen at the second size, in ms.
#
# Then every row's processor as ratios of its floor's and of xmatrix's at each size: the floor
# of --root is X Render from 1/zoom (the put where the zoom is 1), of every other row the
# put. Last, the machine's load before and after. BENCH_SECONDS (default 10)
# sets the measuring time, BENCH_REPEAT (default 3) the number of runs of each, whose medians
# are shown, BENCH_SIZES the sizes (default the three), BENCH_ROWS the rows (default
# "drizel root xmatrix cmatrix floor_put floor_render2 floor_render4"; also nearest: ZOLT_SCALE=nearest,
# zoom2: --zoom 2, and the looks grid, depth, glow and terminal: --style grid, --depth,
# --glow, --terminal in an xterm), BENCH_PROGRAM another drizel to measure, BENCH_BEFORE an
# earlier build measured in the same run, each of its rows right before the same row of the
# program (rows marked "before").
#
#   scripts/bench-drizel-cpu.sh [BUILD_DIR]     (default build/ci)
#
# The peers are not needed by anything else, so setup.sh does not install them; rows of a
# peer that is missing say how to get it:
#   apt-get install xscreensaver-data-extra cmatrix xterm
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/help.sh"
answer_help "$0" "$@"
source "$root/scripts/lib/x_server.sh"
build="$(cd "${1:-$root/build/ci}" && pwd)"
program=${BENCH_PROGRAM:-$build/app/drizel}
before=${BENCH_BEFORE:-}
first_rain="$build/bench/first_rain"
xmatrix=/usr/libexec/xscreensaver/xmatrix
seconds=${BENCH_SECONDS:-10}
repeat=${BENCH_REPEAT:-3}
read -r -a sizes <<<"${BENCH_SIZES:-800x600 1920x1080 3840x2160}"
cmake --build "$build" --target drizel first_rain floor_put floor_render >/dev/null
work="$(mktemp -d)"
trap 'x_server_stop; rm -rf "$work"' EXIT
cp "$root/assets/letters4.pcx" "$root/assets/Fonts.fnt" "$root/assets/Arrow.spr" "$work/"
hz=$(getconf CLK_TCK)
load() { cut -d' ' -f1-3 /proc/loadavg; }
load_before=$(load)

# Processor time of processes so far, in clock ticks (user and system); 0 for one that ended.
ticks() {
  local pid sum=0
  for pid in "$@"; do
    sum=$((sum + $(awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null || echo 0)))
  done
  echo "$sum"
}

# Peak resident memory of processes, in kB.
peak_kb() {
  local pid sum=0
  for pid in "$@"; do
    sum=$((sum + $(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)))
  done
  echo "$sum"
}

# Ends processes and waits for them, SIGKILL after 5 s.
stop() {
  local pid
  kill "$@" 2>/dev/null || true
  for _ in $(seq 50); do
    kill -0 "$@" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$@" 2>/dev/null || true
  for pid in "$@"; do wait "$pid" 2>/dev/null || true; done
}

# The children of process $1 (cmatrix in its xterm).
children() { cat "/proc/$1/task/"*/children 2>/dev/null || true; }

# Runs one program (the command after $1, its row's name) on the current server; appends
# "row size percent peak_kB startup_ms" to the results. The start-up is measured from the
# moment before its exec.
measure() {
  local row=$1 size=$2
  shift 2
  "$first_rain" 20 >"$work/rain" &
  local watcher=$! started pids own_first server_first own server rain=-1
  sleep 0.3  # the watcher has looked at the bare screen
  started=$(date +%s%3N)
  (cd "$work" && exec "$@") &
  pids=($!)
  wait "$watcher" && rain=$(($(cat "$work/rain") - started))
  sleep 1
  [[ $row == cmatrix || $row == *terminal ]] && pids+=($(children "${pids[0]}"))
  own_first=$(ticks "${pids[@]}")
  server_first=$(ticks "$x_server_pid")
  sleep "$seconds"
  own=$(($(ticks "${pids[@]}") - own_first))
  server=$(($(ticks "$x_server_pid") - server_first))
  local peak
  peak=$(peak_kb "${pids[@]}")
  if ! kill -0 "${pids[@]}" 2>/dev/null; then
    # A program that ended early took less than a run: its figures would mislead.
    echo "bench-drizel-cpu.sh: $row at $size ended during its measurement; left out" >&2
    stop "${pids[@]}"
    return 0
  fi
  stop "${pids[@]}"
  awk -v r="$row" -v s="$size" -v o="$own" -v x="$server" -v t="$seconds" -v hz="$hz" \
    -v p="$peak" -v u="$rain" 'BEGIN {
      f = 100 / (t * hz)
      printf "%s %s %.1f %.1f %.1f %d %d\n", r, s, (o + x) * f, o * f, x * f, p, u }' \
    >>"$work/results"
}

# The zoom of --root: the whole number nearest to the height / 540, at least 1.
root_zoom() { awk -v h="${1#*x}" 'BEGIN { z = int(h / 540 + 0.5); print (z < 1 ? 1 : z) }'; }

read -r -a rows <<<"${BENCH_ROWS:-drizel root xmatrix cmatrix floor_put floor_render2 floor_render4}"
declare -A names=(
  [drizel]="drizel (full screen, bilinear)" [nearest]="drizel, ZOLT_SCALE=nearest"
  [zoom2]="drizel --zoom 2" [root]="drizel --root (zoom height/540)"
  [grid]="drizel --style grid" [depth]="drizel --depth" [glow]="drizel --glow"
  [terminal]="xterm + drizel --terminal"
  [xmatrix]="xmatrix -root -mode matrix -no-trace -no-knock-knock" [cmatrix]="xterm + cmatrix"
  [floor_put]="floor: full-screen XShmPutImage" [floor_render2]="floor: X Render from 1/2"
  [floor_render4]="floor: X Render from 1/4")
# The rows that run drizel, which BENCH_BEFORE measures in the earlier build too.
declare -A drizel_row=([drizel]=1 [nearest]=1 [zoom2]=1 [root]=1 [grid]=1 [depth]=1 [glow]=1
  [terminal]=1)
if [ -n "$before" ]; then
  listed=()
  for row in "${rows[@]}"; do
    if [ -n "${drizel_row[$row]:-}" ]; then
      listed+=("before_$row")
      names[before_$row]="${names[$row]}, before"
    fi
    listed+=("$row")
  done
  rows=("${listed[@]}")
fi
: >"$work/results"
environment=(env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy)
# Measures the row $1 of drizel (its environment and arguments after $2, the size), and
# first the same row of the earlier build when there is one. "@" in the arguments stands for
# the program measured.
measure_drizel() {
  local row=$1 size=$2
  shift 2
  local arguments=("$@") at
  for at in "${!arguments[@]}"; do [ "${arguments[$at]}" = @ ] && break; done
  if [ -n "$before" ]; then
    measure "before_$row" "$size" "${arguments[@]:0:$at}" "$before" --no-welcome \
      "${arguments[@]:$((at + 1))}"
  fi
  measure "$row" "$size" "${arguments[@]:0:$at}" "$program" --no-welcome \
    "${arguments[@]:$((at + 1))}"
}
# Measures one row at the size $2 (on the current server), skipping a peer that is missing.
measure_row() {
  local row=$1 size=$2 zoom
  zoom=$(root_zoom "$size")
  case $row in
    drizel) measure_drizel drizel "$size" "${environment[@]}" @ 640 480 25 ;;
    nearest) measure_drizel nearest "$size" "${environment[@]}" ZOLT_SCALE=nearest @ 640 480 25 ;;
    zoom2) measure_drizel zoom2 "$size" "${environment[@]}" @ --zoom 2 640 480 25 ;;
    root) measure_drizel root "$size" "${environment[@]}" @ --root --zoom "$zoom" 640 480 25 ;;
    grid) measure_drizel grid "$size" "${environment[@]}" @ --style grid 640 480 25 ;;
    depth) measure_drizel depth "$size" "${environment[@]}" @ --depth 640 480 25 ;;
    glow) measure_drizel glow "$size" "${environment[@]}" @ --glow 640 480 25 ;;
    terminal)
      command -v xterm >/dev/null || return 0
      measure_drizel terminal "$size" xterm -fullscreen -bg black -fg green -e \
        "${environment[@]}" @ --terminal 640 480 25
      ;;
    # Its delay in microseconds between frames gives about 25 frames per second; the mode
    # is the rain (by default it may draw other pictures at random), from its first frame:
    # its opening trace of digits and its text lines draw far less than the rain does.
    xmatrix)
      [ -x "$xmatrix" ] || return 0
      measure xmatrix "$size" "$xmatrix" -root -mode matrix -no-trace -no-knock-knock -delay 38700
      ;;
    # cmatrix waits 10 ms times -u between updates: 25 a second.
    cmatrix)
      command -v cmatrix >/dev/null && command -v xterm >/dev/null || return 0
      measure cmatrix "$size" xterm -fullscreen -bg black -fg green -e cmatrix -b -u 4
      ;;
    floor_put) measure floor_put "$size" "$build/bench/floor_put" ;;
    floor_render2) measure floor_render2 "$size" "$build/bench/floor_render" 2 ;;
    floor_render4) measure floor_render4 "$size" "$build/bench/floor_render" 4 ;;
    before_*) ;;  # measured with its row
    *) echo "bench-drizel-cpu.sh: no row \"$row\"" >&2 && exit 2 ;;
  esac
}
for size in "${sizes[@]}"; do
  x_server_start "$size"
  for _ in $(seq "$repeat"); do
    for row in "${rows[@]}"; do measure_row "$row" "$size"; done
  done
  x_server_stop
done

# Medians of each row and size: the processor table, the memory and start-up table, then
# every row's processor as ratios of the two floors' and of xmatrix's.
awk -v sizes="${sizes[*]}" -v rowlist="${rows[*]}" -v load_before="$load_before" \
  -v load_after="$(load)" -v seconds="$seconds" -v repeat="$repeat" \
  -v names="$(for r in "${rows[@]}"; do printf '%s\t' "${names[$r]}"; done)" '
function median(key, field,   n, i, j, v, t, list) {
  n = split(values[key, field], list, " ")
  for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++)
    if (list[j] + 0 < list[i] + 0) { t = list[i]; list[i] = list[j]; list[j] = t }
  return n == 0 ? "" : list[int((n + 1) / 2)]
}
function missing(r) {
  return sprintf("| %s | not installed: apt-get install %s |", name[r], \
    row[r] == "xmatrix" ? "xscreensaver-data-extra" : "cmatrix xterm")
}
function ratio(a, b) { return b > 0 ? sprintf("%.2f", a / b) : "-" }
{ for (f = 3; f <= 7; f++) values[$1 " " $2, f] = values[$1 " " $2, f] " " $f; seen[$1] = 1 }
END {
  ns = split(sizes, size, " "); nr = split(rowlist, row, " "); split(names, name, "\t")
  second = ns >= 2 ? size[2] : size[1]
  printf "%d s per measurement, median of %d; load average before %s, after %s\n\n", \
    seconds, repeat, load_before, load_after
  printf "Processor of the program + the X server, in %% of one core:\n\n|"
  for (s = 1; s <= ns; s++) printf " | %s", size[s]
  printf " |\n|---|"
  for (s = 1; s <= ns; s++) printf "---|"
  printf "\n"
  for (r = 1; r <= nr; r++) {
    if (!(row[r] in seen)) { print missing(r); continue }
    line = "| " name[r] " |"
    for (s = 1; s <= ns; s++) {
      key = row[r] " " size[s]
      total[r, s] = median(key, 3)
      line = line sprintf(" %.1f %% (%.1f + %.1f) |", total[r, s], median(key, 4), median(key, 5))
    }
    print line
    if (row[r] == "xmatrix") peer = r
    if (row[r] == "floor_put") put = r
    if (row[r] == "floor_render2") render[2] = r
    if (row[r] == "floor_render4") render[4] = r
  }
  printf "\nPeak memory in MB at each size; exec to first rain at %s:\n\n|", second
  for (s = 1; s <= ns; s++) printf " | %s", size[s]
  printf " | exec to first rain |\n|---|"
  for (s = 1; s <= ns; s++) printf "---|"
  printf "---|\n"
  for (r = 1; r <= nr; r++) {
    if (!(row[r] in seen)) continue
    line = "| " name[r] " |"
    for (s = 1; s <= ns; s++) line = line sprintf(" %.1f |", median(row[r] " " size[s], 6) / 1024)
    start = median(row[r] " " second, 7)
    print line sprintf(" %s |", start < 0 ? "no rain seen" : start " ms")
  }
  printf "\nProcessor as ratios of the floor / of xmatrix:\n\n|"
  for (s = 1; s <= ns; s++) printf " | %s", size[s]
  printf " |\n|---|"
  for (s = 1; s <= ns; s++) printf "---|"
  printf "\n"
  for (r = 1; r <= nr; r++) {
    if (!(row[r] in seen)) continue
    line = "| " name[r] " |"
    for (s = 1; s <= ns; s++) {
      floor_row = put
      if (row[r] ~ /root$/) {
        split(size[s], wh, "x"); zoom = int(wh[2] / 540 + 0.5)
        if (zoom in render) floor_row = render[zoom]
      }
      line = line sprintf(" %s / %s |", ratio(total[r, s], floor_row ? total[floor_row, s] : 0), \
        ratio(total[r, s], peer ? total[peer, s] : 0))
    }
    print line
  }
}' "$work/results"
