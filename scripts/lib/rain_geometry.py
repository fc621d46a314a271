"""Measures where the rain's glyphs lie on a screenshot, for the end-to-end tests.

    python3 rain_geometry.py SCREENSHOT.pgm [X Y WIDTH HEIGHT]

Reads a binary greyscale picture (each pixel the brightest of its channels, as ImageMagick's
"-grayscale Brightness" gives), optionally only the area given, and prints one line of
"name=value" figures:

  columns   lit stripes across the area: runs of pixel columns with a lit pixel anywhere in
            them, so that each is one column of glyphs (their boxes never meet sideways)
  widest    the widest stripe, in pixels
  narrowest_gap  the narrowest dark run between two stripes
  longest_run    the tallest run of lit rows inside one stripe: one glyph's box, or more when
                 the glyphs of a column run into each other
  common_run     the most common height of such a run: the height of a whole glyph
  pitch          the most common distance from the top of one run of the common height to
                 the top of the next run below it of that height: the rows' pitch
  lit            the share of lit pixels

A pixel is lit above 10 % brightness.
"""

import collections
import sys


def read_pgm(path):
    with open(path, "rb") as picture:
        data = picture.read()
    fields = []
    position = 0
    while len(fields) < 4:
        while data[position:position + 1].isspace():
            position += 1
        if data[position:position + 1] == b"#":
            while data[position:position + 1] not in (b"\n", b""):
                position += 1
            continue
        start = position
        while not data[position:position + 1].isspace():
            position += 1
        fields.append(data[start:position])
    if fields[0] != b"P5" or int(fields[3]) > 255:
        sys.exit("rain_geometry: not an 8-bit binary PGM: " + path)
    width, height = int(fields[1]), int(fields[2])
    pixels = data[position + 1:position + 1 + width * height]
    return width, height, pixels


def runs(flags):
    """The (start, length) of every run of true values."""
    found = []
    start = None
    for index, flag in enumerate(flags):
        if flag and start is None:
            start = index
        elif not flag and start is not None:
            found.append((start, index - start))
            start = None
    if start is not None:
        found.append((start, len(flags) - start))
    return found


def main():
    width, height, pixels = read_pgm(sys.argv[1])
    x0, y0, w, h = 0, 0, width, height
    if len(sys.argv) == 6:
        x0, y0, w, h = (int(value) for value in sys.argv[2:6])
    lit_table = bytes(255 if value > 26 else 0 for value in range(256))
    lit_rows = [pixels[(y0 + y) * width + x0:(y0 + y) * width + x0 + w].translate(lit_table)
                for y in range(h)]
    any_row = 0
    for row in lit_rows:
        any_row |= int.from_bytes(row, "big")
    column_lit = [value != 0 for value in any_row.to_bytes(w, "big")]
    stripes = runs(column_lit)
    gaps = [stripes[i + 1][0] - (stripes[i][0] + stripes[i][1]) for i in range(len(stripes) - 1)]
    heights = collections.Counter()
    pitches = collections.Counter()
    longest = 0
    glyph_runs = []
    for start, length in stripes:
        row_lit = [row.find(255, start, start + length) >= 0 for row in lit_rows]
        found = runs(row_lit)
        # A run cut by the area's edge is no whole glyph.
        found = [r for r in found if r[0] > 0 and r[0] + r[1] < h]
        glyph_runs.append(found)
        for _, run_length in found:
            heights[run_length] += 1
            longest = max(longest, run_length)
    common = heights.most_common(1)[0][0] if heights else 0
    for found in glyph_runs:
        for (top, length), (next_top, next_length) in zip(found, found[1:]):
            if length == common and next_length == common:
                pitches[next_top - top] += 1
    lit = sum(row.count(255) for row in lit_rows) / float(w * h)
    print("columns=%d widest=%d narrowest_gap=%d longest_run=%d common_run=%d pitch=%d lit=%.3f" % (
        len(stripes), max((s[1] for s in stripes), default=0), min(gaps, default=0), longest,
        common, pitches.most_common(1)[0][0] if pitches else 0, lit))


if __name__ == "__main__":
    main()
