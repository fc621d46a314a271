"""The rain program on the SDL back end, in Xvfb with openbox: the welcome box, green glyphs
that move down, the keys Q, W and E, Escape and the close button, a tap of Escape and Escape
while another key is held, signals; a folder without the pointer file; a frame too wide for
the display; the frame without a window manager; a display that goes away under the running
program; the rain through each way of showing frames."""

import signal

import pytest
from PIL import Image, ImageChops

from support import (PATIENCE, describe_means, holds_for, pixels_differing, shows_glyphs, wait_for,
                     wait_until)

TITLE = "Brightpane Drizel"


@pytest.fixture
def rain(drizel, rain_folder):
    """rain(server, *args, env=None) starts the program with its sound written to a file,
    dismisses the Welcome box and waits until its window shows frames of green glyphs; gives
    the program and its window."""
    def start(server, *args, env=None):
        settings = dict(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=rain_folder / "tone.raw")
        settings.update(env or {})
        program = drizel(server, *args, env=settings)
        server.dismiss("Welcome")
        window = server.wait_for_window(TITLE)
        server.wait_for_frames("G")
        return program, window
    return start


def pixels_off(first, second, down):
    """How many pixels differ by more than 15 % between the picture `second` and `first`
    rolled down by `down` pixels (up when negative)."""
    return pixels_differing(ImageChops.offset(first, 0, down), second, 38)


def assert_green_glyphs_move_down(server):
    """Two screenshots a frame apart, each of a whole frame (at 2 frames a second a frame
    holds still): the second shows green glyphs, and it matches the first moved down better
    than moved up or not moved at all. Pairs are taken until one shows the move: in its first
    frames the program may show one frame twice, scaled in two ways, to find the cheaper."""
    figures = []

    def moved_down():
        first = server.wait_for_steady()
        server.wait_for_change(first)
        second = server.wait_for_steady()
        assert shows_glyphs(second, "G"), describe_means(second)
        shifts = (8, 16, 24, 32, 40, 48, 56, 64, 72)
        down = min(pixels_off(first, second, d) for d in shifts)
        up = min(pixels_off(first, second, -d) for d in shifts)
        still = pixels_off(first, second, 0)
        figures.append("moved down %d, up %d, still %d" % (down, up, still))
        return down < still and down < up
    assert wait_until(moved_down), "; ".join(figures)


def hold_for_a_frame(server, program, key):
    """Holds the key down until the screen has shown two new frames (a whole frame with the
    key held) or the program has ended."""
    server.key_down(key)
    server.wait_for_new_frames(program, server.shot())
    server.key_up(key)


def test_rain_keys_and_escape(x_server, rain, rain_folder):
    # At 2 frames a second each frame stays on the screen for a screenshot.
    server = x_server(1024, 768)
    program, window = rain(server, "640", "480", "2")
    assert_green_glyphs_move_down(server)
    server.focus(window)
    for key in ("q", "w", "e", "Escape"):
        hold_for_a_frame(server, program, key)
    assert program.wait() == 0
    assert not (rain_folder / "ZOLT.LOG").exists()
    assert (rain_folder / "tone.raw").stat().st_size > 0, "no tone after Q"


def close_button(server, window):
    server.close_window(window)


def tap_escape(server, window):
    # Press and release in one message pump.
    server.focus(window)
    server.key("Escape")


def escape_while_a_is_held(server, window):
    # At 2 frames a second, Escape's press and A's release arrive in one pump: the release
    # clears A's entry, not Escape's.
    server.focus(window)
    server.key_down("a")
    server.wait_for_change(server.shot())
    server.key_down("Escape")
    server.key_up("a")
    server.wait_for_change(server.shot())
    server.key_up("Escape")


@pytest.mark.parametrize("end, args", [(close_button, ()), (tap_escape, ()),
                                       (escape_while_a_is_held, ("640", "480", "2"))])
def test_ends_with_0(x_server, rain, end, args):
    server = x_server(1024, 768)
    program, window = rain(server, *args)
    end(server, window)
    assert program.wait() == 0


def test_click_outside_the_welcome_box(x_server, drizel):
    # The box stays above the full-screen window and keeps the keyboard: Return dismisses it.
    server = x_server(1024, 768)
    program = drizel(server)
    box = server.wait_for_window("Welcome")
    server.move_pointer(40, 700)
    server.click()
    # Nothing is to happen: the box is watched as long as a window manager takes to raise one.
    assert holds_for(lambda: server.stacking()[-1:] == [box.id], 0.5), \
        "window 0x%x went above the box" % server.stacking()[-1]
    server.key("Return")
    assert wait_until(lambda: not server.windows_titled("Welcome"), PATIENCE)
    server.focus(server.wait_for_window(TITLE))
    server.key("Escape")
    assert program.wait() == 0


def test_sigterm_during_the_welcome_box(x_server, drizel):
    server = x_server(1024, 768)
    program = drizel(server)
    server.wait_for_window("Welcome")
    assert program.stop(signal.SIGTERM) == -signal.SIGTERM
    wait_for(lambda: not server.windows_titled("Welcome"), "the Welcome box to go")


@pytest.mark.parametrize("sig, code", [(signal.SIGHUP, -signal.SIGHUP), (signal.SIGINT, 0)])
def test_signal_during_the_rain(x_server, rain, sig, code):
    server = x_server(1024, 768)
    program, _ = rain(server)
    assert program.stop(sig) == code


def test_no_pointer_file(x_server, drizel, rain_folder):
    # The run ends before any window, after its log entry.
    (rain_folder / "Arrow.spr").unlink()
    program = drizel(x_server(1024, 768))
    assert program.wait() == 103
    assert "File : Arrow.spr" in (rain_folder / "ZOLT.LOG").read_text(errors="replace")
    assert "Arrow.spr" in program.stderr


def test_frame_too_wide_for_a_texture(x_server, drizel):
    program = drizel(x_server(1024, 768), "16385", "100", env={"ZOLT_PRESENT": "texture"})
    assert program.wait() == 1
    assert len(program.stderr.splitlines()) == 1
    assert "cannot show frames of 16385 x 100 pixels" in program.stderr


def lit_column_runs(picture):
    """Runs of pixel columns with any light in them: glyph columns."""
    grey = picture.convert("L")
    line = grey.resize((grey.width, 1), Image.Resampling.BOX)
    lit = [v > 2.55 for v in line.getdata()]
    return sum(1 for i, on in enumerate(lit) if on and (i == 0 or not lit[i - 1]))


def test_without_a_window_manager(x_server, rain):
    # The full-screen window keeps its first size (640 x 480 in the middle of the screen) and
    # shows the whole frame in it: 30 columns of glyphs, not the middle of a zoomed picture.
    server = x_server(1024, 768, window_manager=False)
    program, window = rain(server)
    geometry = server.geometry(window)
    columns = lit_column_runs(server.shot(geometry))
    assert 26 <= columns <= 31, "the %d x %d window at %d,%d shows %d columns" % (
        geometry + (columns,))
    server.focus(window)
    server.key("Escape")
    assert program.wait() == 0


def wait_for_welcome_box(server):
    server.wait_for_window("Welcome")


@pytest.mark.parametrize("args, shown, stderr", [
    (("--no-welcome",), lambda server: server.wait_for_glyphs("G"), None),
    # The box's own connection breaks too; the line is written once.
    ((), wait_for_welcome_box, "zolt: the connection to the display was lost\n"),
    # Drawn over the program's own connection, without SDL.
    (("--root",), lambda server: server.wait_for_glyphs("G"),
     "zolt: the connection to the display was lost\n"),
], ids=["rain", "welcome box", "root window"])
def test_display_goes_away(x_server, drizel, args, shown, stderr):
    server = x_server(640, 480, window_manager=False, fresh=True)
    program = drizel(server, *args)
    shown(server)
    server.stop()
    assert program.wait() == 1
    assert "connection to the display was lost" in program.stderr
    if stderr:
        assert program.stderr == stderr


# On a screen that is no whole multiple of the frame: the window surface named (what this X
# server without a graphics card gets by itself above), the renderer's texture, and the
# surface scaled nearest-neighbour.
@pytest.mark.parametrize("present", [{"ZOLT_PRESENT": "surface"}, {"ZOLT_PRESENT": "texture"},
                                     {"ZOLT_PRESENT": "surface", "ZOLT_SCALE": "nearest"}],
                         ids=["surface", "texture", "surface nearest"])
def test_each_way_of_showing_frames(x_server, rain, present):
    server = x_server(800, 600)
    program, window = rain(server, "640", "480", "2", env=present)
    assert_green_glyphs_move_down(server)
    server.focus(window)
    server.key("Escape")
    assert program.wait() == 0
