#!/usr/bin/env bash
# End-to-end test of the rain's tuning options on the SDL back end, in an Xvfb server of its
# own without a window manager, the 640 x 480 frame shown pixel for pixel on a 640 x 480
# screen and checked on screenshots by numbers: --style trails leaves black the share of the
# cells that --density does not ask for and has near-white heads, which the runs have not;
# --glyphs binary shows only two glyph shapes where the program's own sheet shows dozens;
# --fps shows the frame rate in the top-left corner, read back glyph by glyph with the
# program's own font.
#
#   scripts/test-drizel-tuning-e2e.sh [BUILD_DIR]     (default build/ci; builds drizel there)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/e2e.sh"
e2e_begin "$0" "${1:-}" drizel

# The checks below count their failures themselves and go on after one.
set +e

x_server_start 640x480 --no-window-manager || exit 1
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

# Starts the program full screen at 640 x 480 and 25 frames per second with the arguments
# and waits until it draws; false, and a failure, when it does not or has ended instead.
start_tuned() {
  if ! start_rain --no-welcome "$@" 640 480 25; then
    fail "$* draws nothing: $(cat "$work/err")"
    return 1
  fi
  if process_ended "$pid"; then
    fail "$* ended early: $(cat "$work/err")"
    return 1
  fi
}

# Runs the program as start_tuned does with the arguments after $1, takes a screenshot into
# $work/$1.png (and with a number N after $1, N of them a second apart, $work/$1-1.png and
# on; the second is how far apart the samples lie, not a wait) and ends the run.
shoot() {
  local name=$1 count=1 shots
  shift
  [[ ${1:-} =~ ^[0-9]+$ ]] && count=$1 && shift
  if start_tuned "$@"; then
    if [ "$count" = 1 ]; then
      screenshot "$work/$name.png"
    else
      for shots in $(seq "$count"); do
        screenshot "$work/$name-$shots.png"
        [ "$shots" = "$count" ] || sleep 1
      done
    fi
  fi
  stop_rain
}

# Measures a screenshot of the 640 x 480 rain: python3 measure.py WHAT PICTURE prints
#   cells   the share of lit glyph cells (a column's 18-pixel strip in a band of 24 rows,
#           lit when any pixel is) and the number of near-white pixels
#   shapes  the number of different glyph shapes: every glyph whole in its column, its
#           strokes (the pixels of at least 85 % of its brightest green) as a bitmap
#   readout the text in the top-left corner, each 8 x 16 cell matched to a glyph of
#           Fonts.fnt's 8x16 face, up to the first cell that is none
cat >"$work/measure.py" <<'PYTHON'
import subprocess, sys
what, picture = sys.argv[1], sys.argv[2]
raw = subprocess.run(["convert", picture, "-depth", "8", "rgb:-"], capture_output=True,
                     check=True).stdout
width, height = 640, 480
def pixel(x, y):
    at = (y * width + x) * 3
    return raw[at], raw[at + 1], raw[at + 2]
columns = [round(c * 640 / 30) for c in range(30)]
if what == "cells":
    lit = cells = 0
    for x0 in columns:
        for band in range(20):
            cells += 1
            lit += any(any(pixel(x, y)) for y in range(band * 24, band * 24 + 24)
                       for x in range(x0, x0 + 18))
    white = sum(1 for y in range(height) for x in range(width)
                if min(pixel(x, y)) > 180)
    print(f"{lit / cells:.3f} {white}")
elif what == "shapes":
    shapes = set()
    for x0 in columns:
        green = [[pixel(x, y)[1] for x in range(x0, x0 + 18)] for y in range(height)]
        lit = [max(row) > 0 for row in green]
        y = 0
        while y < height:
            if not lit[y]:
                y += 1
                continue
            top = y
            while y < height and lit[y]:
                y += 1
            if top == 0 or y == height:
                continue  # cut by the frame's edge
            brightest = max(max(row) for row in green[top:y])
            bitmap = tuple(tuple(v >= 0.85 * brightest for v in row) for row in green[top:y])
            rows = [r for r in bitmap if any(r)]
            left = min(r.index(True) for r in rows)
            shapes.add(tuple(r[left:] for r in rows))
    print(len(shapes))
elif what == "readout":
    font = open("Fonts.fnt", "rb").read()
    def glyph(code):
        start = 2048 + (code - 32) * 16
        return tuple(tuple(bool(font[start + r] >> (7 - b) & 1) for b in range(8))
                     for r in range(16))
    known = {glyph(ord(c)): c for c in "0123456789 fps"}
    text = ""
    for cell in range(8):
        ink = tuple(tuple(pixel(2 + cell * 8 + b, 2 + r)[1] > 100 for b in range(8))
                    for r in range(16))
        if ink not in known:
            break  # past the readout's black box
        text += known[ink]
    print(text.rstrip())
PYTHON
measure() { python3 "$work/measure.py" "$1" "$work/$2.png"; }

# 1. Trails: the lit share of the cells follows the density; heads are near white. The runs
#    light every cell and have no near-white pixel.
shoot runs
read -r runs_lit runs_white <<<"$(measure cells runs)"
for density in 20 60 90; do
  # One frame holds a few dozen streams, and at a low density a column shows less than one
  # stream and its gap, so one frame's share varies widely; ten frames a second apart keep
  # the mean well inside the bounds below.
  shoot "trails-$density" 10 --style trails --density "$density"
  read -r lit white <<<"$(for shot in $(seq 10); do measure cells "trails-$density-$shot"; done |
    awk '{ lit += $1; white += $2 } END { printf "%.3f %d\n", lit / NR, white / NR }')"
  # A band that a cell's edge crosses is lit when either cell is, so the measured share lies
  # a little above the density asked for.
  if awk -v l="$lit" -v d="$density" 'BEGIN { exit !(l >= d / 100 - 0.08 && l <= d / 100 + 0.15) }' &&
    [ "$white" -gt 50 ]; then
    ok "--style trails --density $density: black share $(awk -v l="$lit" 'BEGIN { print 1 - l }'), $white near-white head pixels"
  else
    fail "--style trails --density $density: lit share $lit, $white near-white pixels"
  fi
done
if awk -v l="$runs_lit" 'BEGIN { exit !(l > 0.97) }' && [ "$runs_white" = 0 ]; then
  ok "the runs light every cell ($runs_lit) with no near-white pixel"
else
  fail "the runs: lit share $runs_lit, $runs_white near-white pixels"
fi

# 2. --glyphs binary: two shapes, where the program's own glyphs give dozens. The set is found
#    beside the program in the build tree.
shoot binary --glyphs binary
binary=$(measure shapes binary)
own=$(measure shapes runs)
if [ "$binary" = 2 ] && [ "$own" -gt 30 ]; then
  ok "--glyphs binary shows 2 glyph shapes (the program's own glyphs $own)"
else
  fail "--glyphs binary shows $binary glyph shapes (the program's own glyphs $own)"
fi

# 3. --fps: the rate, near the 25 asked for, in the corner of both styles, read as soon as
#    it shows (once the first second is counted).
readout_shown() {
  screenshot "$work/$1.png" && text=$(measure readout "$1") && [[ $text =~ ^[0-9]+\ fps$ ]]
}
for style in runs trails; do
  text=
  start_tuned --fps --style "$style" && wait_until 10 readout_shown "fps-$style"
  stop_rain
  rate=${text% fps}
  if [[ $text =~ ^[0-9]+\ fps$ ]] && [ "$rate" -ge 15 ] && [ "$rate" -le 30 ]; then
    ok "--fps --style $style shows \"$text\" in the corner"
  else
    fail "--fps --style $style shows \"$text\" in the corner"
  fi
done

if [ "$failures" = 0 ]; then
  echo "drizel tuning end-to-end: all passed"
else
  echo "drizel tuning end-to-end: $failures FAILED" >&2
  exit 1
fi
