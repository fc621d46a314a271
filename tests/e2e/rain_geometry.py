"""Where the rain's glyphs lie on a screenshot: measure(picture) gives a dict of

  columns        lit stripes across the picture: runs of pixel columns with a lit pixel
                 anywhere in them, so that each is one column of glyphs (their boxes never
                 meet sideways)
  widest         the widest stripe, in pixels
  narrowest_gap  the narrowest dark run between two stripes
  longest_run    the tallest run of lit rows inside one stripe: one glyph's box, or more when
                 the glyphs of a column run into each other
  common_run     the most common height of such a run: the height of a whole glyph
  pitch          the most common distance from the top of one run of the common height to
                 the top of the next run below it of that height: the rows' pitch
  lit            the share of lit pixels

A pixel is lit when its brightest channel is above 10 %."""

import collections

from PIL import ImageChops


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


def measure(picture):
    red, green, blue = picture.split()
    brightness = ImageChops.lighter(red, ImageChops.lighter(green, blue))
    lit_picture = brightness.point(lambda v: 255 if v > 26 else 0)
    w, h = picture.size
    pixels = lit_picture.tobytes()
    lit_rows = [pixels[y * w:(y + 1) * w] for y in range(h)]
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
        # A run cut by the picture's edge is no whole glyph.
        found = [r for r in runs(row_lit) if r[0] > 0 and r[0] + r[1] < h]
        glyph_runs.append(found)
        for _, run_length in found:
            heights[run_length] += 1
            longest = max(longest, run_length)
    common = heights.most_common(1)[0][0] if heights else 0
    for found in glyph_runs:
        for (top, length), (next_top, next_length) in zip(found, found[1:]):
            if length == common and next_length == common:
                pitches[next_top - top] += 1
    return dict(columns=len(stripes), widest=max((s[1] for s in stripes), default=0),
                narrowest_gap=min(gaps, default=0), longest_run=longest, common_run=common,
                pitch=pitches.most_common(1)[0][0] if pitches else 0,
                lit=round(lit_picture.histogram()[255] / (w * h), 3))
