"""How the rain looks on screens of every size, on the SDL back end in Xvfb, measured on
screenshots: --root at 1920 x 1080 and at 3840 x 2160 with openbox and --window-id in a 320 x
200 window (a screensaver's preview) give glyph columns that never meet and glyph rows that
never run into each other, at a pitch of 24 pixels times the automatic zoom (48 on the 1080
screen, 96 at 4K, 24 in the preview); --window at 4K opens at twice the frame's size; full
screen without a window manager covers a 3840 x 2160 screen; --colour white shows greys only;
the bars of --aspect keep are black at 24 and at 16 bits."""

import pytest
from PIL import ImageChops

from rain_geometry import measure
from support import wait_for, wait_until

TITLE = "Brightpane Drizel"


@pytest.fixture
def rain_in(drizel):
    """rain_in(server, channel, area, *args) starts the program with the arguments and gives
    it and a screenshot of the area (None: the screen) once frames of glyphs in the channel
    show there; in a window of its own, once that window is there."""
    def start(server, channel, area, *args):
        program = drizel(server, *args)
        if "--root" not in args and "--window-id" not in args:
            server.wait_for_window(TITLE)
        return program, server.wait_for_frames(channel, area)
    return start


def laid_out(figures, columns, zoom):
    """Every column's glyphs (18 x 22 in cells of 20 x 24) stay in a stripe of their own, no
    run of lit rows is taller than one glyph, and the rows lie 24 x zoom apart."""
    return (figures["columns"] == columns and figures["widest"] <= 18 * zoom
            and figures["narrowest_gap"] >= 2 * zoom and figures["longest_run"] <= 22 * zoom
            and figures["pitch"] == 24 * zoom)


def assert_rain_laid_out(server, area, columns, zoom):
    """Measures screenshots of the area until one shows the rain laid out (see laid_out): a
    screenshot taken while a frame is being written may hold parts of two."""
    figures = []

    def shown():
        figures.append(measure(server.shot(area)))
        return laid_out(figures[-1], columns, zoom)
    assert wait_until(shown), \
        "wanted %d columns, glyphs at most %d px high %d px apart: %s" % (
            columns, 22 * zoom, 24 * zoom, figures[-1])


def test_preview_window(x_server, rain_in):
    # A screensaver's preview: a window of 320 x 200 of another program; zoom 1, 15 columns.
    server = x_server(1920, 1080)
    preview = server.create_window(100, 100, 320, 200)
    wait_for(lambda: server.viewable(preview), "the preview window to show")
    area = server.geometry(preview)
    assert area[:2] == (320, 200)
    program, _ = rain_in(server, "G", area, "--window-id", hex(preview.id))
    assert_rain_laid_out(server, area, 15, 1)
    program.stop()
    preview.destroy()


def test_colour_white_shows_greys(x_server, rain_in):
    # Every shade grey: a channel spread of at most two 6-bit green steps.
    program, picture = rain_in(x_server(1920, 1080), "any", None, "--no-welcome", "--colour",
                               "white")
    red, green, blue = picture.split()
    spread = ImageChops.subtract(ImageChops.lighter(red, ImageChops.lighter(green, blue)),
                                 ImageChops.darker(red, ImageChops.darker(green, blue)))
    assert spread.getextrema()[1] <= 10
    program.stop()


# The 640 x 480 frame in the middle of the screen at its height, with bars beside it: 1440 x
# 1080 on a 1920 x 1080 screen, 960 x 720 on a 1280 x 720 one.
@pytest.mark.parametrize("width, height, depth, bar", [(1920, 1080, 24, 240),
                                                        (1280, 720, 16, 160)])
def test_aspect_keep_bars_are_black(x_server, rain_in, width, height, depth, bar):
    server = x_server(width, height, depth)
    program, _ = rain_in(server, "G", None, "--no-welcome", "--aspect", "keep", "640", "480",
                         "0")
    for x in (0, width - bar + 4):
        shown = server.shot((bar - 4, height, x, 0))
        assert shown.getextrema() == ((0, 0), (0, 0), (0, 0)), \
            "the bar at %d holds colours up to %s" % (x, shown.getextrema())
    program.stop()


# The root window keeps the rain's last frame after the run: these come after the other
# tests on the same screens.
@pytest.mark.parametrize("width, height, area, columns, zoom", [
    (1920, 1080, None, 45, 2),                    # a 960 x 540 frame
    (3840, 2160, (1920, 1080, 0, 0), 23, 4)])     # its top left quarter
def test_root_window_zooms_by_itself(x_server, rain_in, width, height, area, columns, zoom):
    server = x_server(width, height)
    program, _ = rain_in(server, "G", area, "--root")
    assert_rain_laid_out(server, area, columns, zoom)
    program.stop()


def test_window_at_4k_is_twice_the_frame(x_server, drizel):
    server = x_server(3840, 2160)
    program = drizel(server, "--window", "--no-welcome")
    window = server.wait_for_window(TITLE)
    wait_until(lambda: server.size_is(window, 1280, 960))
    assert server.geometry(window)[:2] == (1280, 960)
    program.stop()


def test_full_screen_without_window_manager_covers_4k(x_server, drizel):
    server = x_server(3840, 2160, window_manager=False)
    program = drizel(server, "--no-welcome")
    window = server.wait_for_window(TITLE)
    server.wait_for_frames("G")
    assert server.geometry(window) == (3840, 2160, 0, 0)
    for x, y in ((0, 0), (3440, 0), (0, 1760), (3440, 1760)):
        server.wait_for_glyphs("G", (400, 400, x, y))
    program.stop()
