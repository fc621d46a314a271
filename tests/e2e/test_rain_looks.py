"""The rain's looks on a 1920 x 1080 screen at zoom 2: the grid's rows stand still while its
lit glyphs change, --depth brings glyphs of a second, smaller size, and --glow lays many
dim pixels beside the strokes where there are none without it."""

import time

from PIL import Image, ImageChops

from support import wait_for

WIDTH, HEIGHT = 1920, 1080
LOOK = ("--no-welcome", "--zoom", "2")


def green(picture):
    return picture.getchannel("G")


def blank_rows(picture):
    """The heights of the pixel rows with no lit pixel across the whole width."""
    lit = picture.convert("L")
    return {y for y in range(picture.height)
            if lit.crop((0, y, picture.width, y + 1)).getbbox() is None}


def shot_after(server, seconds, since):
    """The first screenshot taken `seconds` or more after the time `since`."""
    wait_for(lambda: time.monotonic() - since >= seconds, "%g s to pass" % seconds)
    return server.shot()


def rain_shot(server, drizel, *args):
    """A screenshot of the rain with the look's arguments, once a second has passed."""
    program = drizel(server, *LOOK, *args)
    server.wait_for_glyphs("G")
    picture = shot_after(server, 1.0, time.monotonic())
    assert program.running()
    program.stop()
    return picture


def test_the_grid_stands_while_its_glyphs_change(x_server, drizel):
    server = x_server(WIDTH, HEIGHT)
    program = drizel(server, *LOOK, "--style", "grid")
    server.wait_for_glyphs("G")
    first_time = time.monotonic()
    first = server.shot()
    second = shot_after(server, 1.0, first_time)
    assert program.running()
    standing = blank_rows(first) & blank_rows(second)
    # The rows of 24 frame pixels end in two black ones: 4 screen rows in each of 22 rows.
    assert len(standing) >= 4 * (HEIGHT // 48), sorted(standing)
    changed = ImageChops.difference(first, second).convert("L").point(lambda v: 255 if v else 0)
    assert changed.histogram()[255] > WIDTH * HEIGHT // 100, "the lit cells did not change"

    # The trails slide: their black rows do not stay where they were.
    program.stop()
    program = drizel(server, *LOOK, "--style", "trails")
    server.wait_for_glyphs("G")
    first_time = time.monotonic()
    first = server.shot()
    second = shot_after(server, 1.0, first_time)
    assert len(blank_rows(first) & blank_rows(second)) < len(standing) // 2


def glyph_boxes(picture):
    """The bounding boxes (width, height) in frame pixels of the lit areas of a zoom-2
    screenshot, each area the lit frame pixels joined along a side."""
    small = green(picture).resize((picture.width // 2, picture.height // 2), Image.NEAREST)
    width, height = small.size
    lit = bytearray(1 if v else 0 for v in small.getdata())
    boxes = []
    for start in range(width * height):
        if not lit[start]:
            continue
        lit[start] = 0
        stack = [start]
        left = right = start % width
        top = bottom = start // width
        while stack:
            at = stack.pop()
            x, y = at % width, at // width
            left, right, top, bottom = min(left, x), max(right, x), min(top, y), max(bottom, y)
            for near in (at - 1 if x else -1, at + 1 if x + 1 < width else -1,
                         at - width, at + width):
                if 0 <= near < width * height and lit[near]:
                    lit[near] = 0
                    stack.append(near)
        boxes.append((right - left + 1, bottom - top + 1))
    return boxes


def small_glyphs(boxes):
    """The areas of a glyph's height but no more than half the near glyphs' size (18 x 22
    frame pixels): the far columns' glyphs."""
    return sum(1 for w, h in boxes if 6 <= h <= 11 and 3 <= w <= 10)


def test_depth_brings_glyphs_of_a_second_size(x_server, drizel):
    server = x_server(WIDTH, HEIGHT)
    near = glyph_boxes(rain_shot(server, drizel, "--style", "grid"))
    both = glyph_boxes(rain_shot(server, drizel, "--style", "grid", "--depth"))
    large = sum(1 for w, h in both if h >= 16 and w >= 12)
    assert large > 100, "no glyphs of the near size: %s" % sorted(both)[:40]
    assert small_glyphs(both) > 100
    assert small_glyphs(both) > 4 * small_glyphs(near), (small_glyphs(both), small_glyphs(near))


def dim_beside_strokes(picture):
    """The lit pixels dimmer than a stroke (green below 190) that lie 3 to 8 screen pixels
    beside one in the same row: past the glyphs' own one-pixel edge."""
    channel = green(picture)
    strokes = channel.point(lambda v: 255 if v >= 190 else 0)

    def spread(mask, reach):
        out = mask
        for d in range(1, reach + 1):
            out = ImageChops.lighter(out, ImageChops.offset(mask, d, 0))
            out = ImageChops.lighter(out, ImageChops.offset(mask, -d, 0))
        return out
    band = ImageChops.subtract(spread(strokes, 8), spread(strokes, 2))
    dim = channel.point(lambda v: 255 if 0 < v < 190 else 0)
    return ImageChops.multiply(dim, band).histogram()[255], strokes.histogram()[255]


def test_glow_lays_dim_pixels_beside_the_strokes(x_server, drizel):
    server = x_server(WIDTH, HEIGHT)
    plain, plain_strokes = dim_beside_strokes(rain_shot(server, drizel, "--style", "grid"))
    glow, glow_strokes = dim_beside_strokes(rain_shot(server, drizel, "--style", "grid", "--glow"))
    # Per stroke pixel, as the two rains light different numbers of cells.
    assert glow / glow_strokes > 4 * plain / plain_strokes, (glow, glow_strokes, plain,
                                                              plain_strokes)
