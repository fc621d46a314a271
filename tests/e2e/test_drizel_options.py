"""The rain program's window and look options on the SDL back end, in Xvfb with openbox,
checked on screenshots by numbers: --window gives a window smaller than the screen with green
glyphs, F11 makes it full screen and Alt+Return gives it back, and the default full screen
gives a window at F11 and covers the screen again at Alt+Return, the pointer hidden over the
full screen alone; --window-id draws into a window
of another program (xmessage), follows its size, and SIGTERM ends the run by that signal,
while an id of no window ends it with 1; the host window destroyed ends the run with 0 and no
message, and grown to 32767 x 32767 with --zoom 2 ends it with 1 and a line saying so; --root draws on the root window; --colour red gives red glyphs; --zoom 2 shows every
frame pixel as a sharp 2 x 2 block; --aspect keep gives black bars; the pointer is hidden over
the full-screen rain and a saver window, stays over a plain window and shows again after the
run."""

import signal

import pytest
from PIL import Image

from support import pixels_differing, shows_glyphs, wait_for, wait_until

TITLE = "Brightpane Drizel"


@pytest.fixture
def screen(x_server):
    return x_server(1024, 768)


def pointer_shows(server):
    return server.pointer_pixels() > 0


def pointer_hidden(server):
    return server.pointer_pixels() == 0


@pytest.mark.parametrize("options, first, switched", [
    (["--window"], (640, 480), (1024, 768)),
    ([], (1024, 768), (640, 480)),
], ids=["window", "full screen"])
def test_full_screen_switch_with_the_pointer(screen, drizel, options, first, switched):
    program = drizel(screen, *options, "--no-welcome", "640", "480", "25")
    window = screen.wait_for_window(TITLE)
    for size, key in ((first, None), (switched, "F11"), (first, "alt+Return")):
        if key:
            screen.focus(window)
            screen.key(key)
        wait_for(lambda: screen.size_is(window, *size), f"{key or 'the start'} to give {size}")
        width, height, x, y = screen.geometry(window)
        screen.wait_for_frames("G", (width, height, x, y))
        screen.move_pointer(x + width // 2, y + height // 2)
        if size == (1024, 768):
            wait_for(lambda: pointer_hidden(screen), "the pointer hidden over the full screen")
        else:
            wait_for(lambda: pointer_shows(screen), "the pointer over a plain window")
    assert program.stop() == -signal.SIGTERM
    screen.move_pointer(5, 5)
    wait_for(lambda: pointer_shows(screen), "the pointer to show again after the run")


def text_area(server, top):
    """The text area of xmessage's window: the largest window inside its form."""
    form, *inside = server.all_windows(top)
    return max(inside, key=lambda w: server.geometry(w)[0] * server.geometry(w)[1])


def test_window_of_another_program(screen, drizel, xmessage):
    # xmessage fills its window with widgets of its own: the rain goes into its text area,
    # whose left edge holds a scroll bar.
    host, top = xmessage(screen, "host", "500x300+50+50")
    text = text_area(screen, top)
    width, height, x, y = screen.geometry(text)
    program = drizel(screen, "--window-id", hex(text.id))
    screen.wait_for_frames("G", (width - 20, height, x + 20, y))
    assert not screen.windows_titled("Welcome"), "a Welcome box in saver use"
    screen.move_pointer(x + width // 2, y + height // 2)
    wait_for(lambda: pointer_hidden(screen), "the pointer hidden over the saver window")
    # The frame follows the window: after the other program's window grew, the rain fills
    # the part that was not there before.
    screen.resize(top, 800, 560)

    def grown():
        w, h, _, _ = screen.geometry(text)
        return w > width and h > height
    wait_for(grown, "xmessage's text area to grow")
    width2, height2, x2, y2 = screen.geometry(text)
    screen.wait_for_frames("G", (width2 - width, height2 - height, x2 + width, y2 + height))
    assert program.stop() == -signal.SIGTERM
    assert program.stderr == ""


def test_window_id_of_no_window(screen, drizel):
    program = drizel(screen, "--window-id", "0x7777777")
    assert program.wait() == 1
    assert "there is no X window 0x7777777" in program.stderr


# The window of another program destroyed under the rain (its owner killed) ends the run as
# the close button does, whichever way frames are presented.
@pytest.mark.parametrize("present, how", [("texture", "XSCREENSAVER_WINDOW"),
                                          ("surface", "--window-id")])
def test_host_window_destroyed(screen, drizel, xmessage, present, how):
    host, top = xmessage(screen, "host-" + present, "400x300+60+60")
    env = {"ZOLT_PRESENT": present}
    args = ["--no-welcome"]
    if how == "XSCREENSAVER_WINDOW":
        env[how] = hex(top.id)
    else:
        args += [how, hex(top.id)]
    program = drizel(screen, *args, env=env)
    screen.wait_for_window_taken(program, top)
    host.kill()
    assert program.wait() == 0
    assert program.stderr == ""


# A host window grown past what frames can be shown in ends the run with 1, saying so.
def test_host_window_grown_too_large(screen, drizel, xmessage):
    host, top = xmessage(screen, "host-grown", "400x300+60+60")
    program = drizel(screen, "--no-welcome", "--zoom", "2", "--window-id", hex(top.id))
    screen.wait_for_window_taken(program, top)
    screen.resize(top, 32767, 32767)
    assert program.wait() == 1
    assert "cannot show frames of 16383 x 16383 pixels" in program.stderr


@pytest.mark.parametrize("args, channel", [(["--root"], "G"),
                                           (["--no-welcome", "--colour", "red"], "R")])
def test_root_window_and_colour(screen, drizel, args, channel):
    program = drizel(screen, *args)
    screen.wait_for_frames(channel)
    assert program.stop() == -signal.SIGTERM


def pixels_off_blocks(picture):
    """How many pixels differ by more than 3 % from the picture sampled once per 2 x 2 block
    and enlarged again."""
    blocks = picture.resize((picture.width // 2, picture.height // 2), Image.Resampling.NEAREST)
    return pixels_differing(picture, blocks.resize(picture.size, Image.Resampling.NEAREST), 7)


def lit_pixels(picture):
    """The lit pixels above 10 % in each channel, counted as a third each."""
    return sum(channel.point(lambda v: 255 if v > 25 else 0).histogram()[255]
               for channel in picture.split()) / 3


def test_zoom_2_gives_sharp_blocks(screen, drizel):
    # Every pixel of the 512 x 384 frame is a 2 x 2 block of the screen, with no blended
    # pixels at the glyphs' edges; the 640 x 480 frame stretched to the screen is not.
    pictures = {}
    for name, zoom in (("zoomed", ["--zoom", "2"]), ("stretched", [])):
        program = drizel(screen, "--no-welcome", *zoom, "640", "480", "0")
        pictures[name] = screen.wait_for_frames("G")
        program.stop()
    zoomed = pixels_off_blocks(pictures["zoomed"])
    stretched = pixels_off_blocks(pictures["stretched"])
    lit = lit_pixels(pictures["zoomed"])
    assert zoomed < 100 and stretched > 10000 and lit > 10000, \
        "%d pixels off the 2 x 2 blocks, %d when stretched, %d lit" % (zoomed, stretched, lit)


def test_aspect_keep_gives_black_bars(screen, drizel):
    # 640 x 480 in a window of 900 x 400 is 533 x 400 with bars of 183 and 184 pixels: a
    # frame at the new size with the rain in the middle and nothing lit in the left bar.
    program = drizel(screen, "--window", "--aspect", "keep", "--no-welcome", "640", "480", "0")
    window = screen.wait_for_window(TITLE)
    screen.resize(window, 900, 400)
    wait_for(lambda: screen.size_is(window, 900, 400), "the window to take 900 x 400")
    width, height, x, y = screen.geometry(window)

    def kept_with_bars():
        picture = screen.shot((width, height, x, y))
        bar = picture.crop((0, 0, 170, height))
        middle = picture.crop((200, 0, 700, height))
        return max(hi for _, hi in bar.getextrema()) <= 12 and shows_glyphs(middle, "G")
    assert wait_until(kept_with_bars), "no black bar beside the rain in the 900 x 400 window"
    program.stop()
