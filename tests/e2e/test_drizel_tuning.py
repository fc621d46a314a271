"""The rain's tuning options on the SDL back end, in Xvfb without a window manager, the 640 x
480 frame shown pixel for pixel on a 640 x 480 screen and checked on screenshots by numbers:
--style trails leaves black the share of the cells that --density does not ask for and has
near-white heads, which the runs have not; --glyphs binary shows only two glyph shapes where
the program's own sheet shows dozens; --fps shows the frame rate in the top-left corner, read
back glyph by glyph with the program's own font."""

import re

import pytest
from PIL import ImageChops

from support import ASSETS, wait_until

WIDTH, HEIGHT = 640, 480
# Where the 30 columns of glyphs start; each is 18 pixels wide, its rows 24 pixels apart.
COLUMNS = [round(c * WIDTH / 30) for c in range(30)]


@pytest.fixture
def tuned(x_server, drizel):
    """tuned(*args) runs the program full screen at 640 x 480 and 25 frames a second with the
    arguments, and gives it once it draws frame after frame."""
    server = x_server(WIDTH, HEIGHT, window_manager=False)

    def start(*args):
        before = server.shot()
        program = drizel(server, "--no-welcome", *args, str(WIDTH), str(HEIGHT), "25")
        server.wait_for_new_frames(program, before)
        assert program.running(), "%s ended early: %s" % (" ".join(args), program.stderr)
        return server, program
    return start


def shots(tuned, count, *args):
    """`count` screenshots of a run with the arguments, a dozen frames or more apart."""
    server, program = tuned(*args)
    pictures = [server.shot()]
    while len(pictures) < count:
        server.wait_for_new_frames(program, pictures[-1], 12)
        pictures.append(server.shot())
    program.stop()
    return pictures


def cells(picture):
    """The share of lit glyph cells (a column's 18-pixel strip in a band of 24 rows, lit when
    any pixel is) and the number of near-white pixels."""
    lit = sum(picture.crop((x, band * 24, x + 18, band * 24 + 24)).getbbox() is not None
              for x in COLUMNS for band in range(20))
    red, green, blue = picture.split()
    darkest = ImageChops.darker(red, ImageChops.darker(green, blue))
    white = darkest.point(lambda v: 255 if v > 180 else 0).histogram()[255]
    return lit / (len(COLUMNS) * 20), white


def shapes(picture):
    """The number of different glyph shapes: every glyph whole in its column, its strokes
    (the pixels of at least 85 % of its brightest green) as a bitmap."""
    green = picture.getchannel("G").tobytes()
    found = set()
    for x0 in COLUMNS:
        rows = [green[y * WIDTH + x0:y * WIDTH + x0 + 18] for y in range(HEIGHT)]
        lit = [max(row) > 0 for row in rows]
        y = 0
        while y < HEIGHT:
            if not lit[y]:
                y += 1
                continue
            top = y
            while y < HEIGHT and lit[y]:
                y += 1
            if top == 0 or y == HEIGHT:
                continue  # cut by the frame's edge
            brightest = max(max(row) for row in rows[top:y])
            bitmap = [tuple(v >= 0.85 * brightest for v in row) for row in rows[top:y]]
            strokes = [r for r in bitmap if any(r)]
            left = min(r.index(True) for r in strokes)
            found.add(tuple(r[left:] for r in strokes))
    return len(found)


def font_glyph(font, code):
    """The 8 x 16 glyph of the character code in Fonts.fnt's 8x16 face, as rows of bits."""
    start = 2048 + (code - 32) * 16
    return tuple(tuple(bool(font[start + r] >> (7 - b) & 1) for b in range(8))
                 for r in range(16))


def readout(picture):
    """The text in the top-left corner, each 8 x 16 cell matched to a glyph of the program's
    font, up to the first cell that is none (past the readout's black box)."""
    font = (ASSETS / "Fonts.fnt").read_bytes()
    known = {font_glyph(font, ord(c)): c for c in "0123456789 fps"}
    text = ""
    for cell in range(8):
        ink = tuple(tuple(picture.getpixel((2 + cell * 8 + b, 2 + r))[1] > 100
                          for b in range(8)) for r in range(16))
        if ink not in known:
            break
        text += known[ink]
    return text.rstrip()


def test_runs_light_every_cell_without_white(tuned):
    lit, white = cells(shots(tuned, 1)[0])
    assert lit > 0.97 and white == 0, "lit share %.3f, %d near-white pixels" % (lit, white)


@pytest.mark.parametrize("density", [20, 60, 90])
def test_trails_follow_the_density_with_white_heads(tuned, density):
    # One frame holds a few dozen streams, and at a low density a column shows less than one
    # stream and its gap, so one frame's share varies widely; ten frames apart keep the mean
    # well inside the bounds. A band that a cell's edge crosses is lit when either cell is,
    # so the share measured lies a little above the density asked for.
    measured = [cells(p) for p in shots(tuned, 10, "--style", "trails", "--density",
                                        str(density))]
    lit = sum(m[0] for m in measured) / len(measured)
    white = sum(m[1] for m in measured) // len(measured)
    assert density / 100 - 0.08 <= lit <= density / 100 + 0.15 and white > 50, \
        "lit share %.3f, %d near-white pixels" % (lit, white)


def test_binary_glyphs_show_two_shapes(tuned):
    # The set is found beside the program in the build tree.
    binary = shapes(shots(tuned, 1, "--glyphs", "binary")[0])
    own = shapes(shots(tuned, 1)[0])
    assert binary == 2 and own > 30, "binary %d shapes, the program's own %d" % (binary, own)


@pytest.mark.parametrize("style", ["runs", "trails"])
def test_fps_shows_the_rate_in_the_corner(tuned, style):
    # Near the 25 asked for. The first second counted may hold the start-up, which a busy
    # machine makes slow: the rate is read until it shows one in range.
    server, program = tuned("--fps", "--style", style)
    texts = []

    def rate_shown():
        texts.append(readout(server.shot()))
        return re.fullmatch(r"\d+ fps", texts[-1]) and 15 <= int(texts[-1].split()[0]) <= 30
    shown = wait_until(rate_shown)
    program.stop()
    assert shown, "the corner shows %s" % sorted(set(texts))
