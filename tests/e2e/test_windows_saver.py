"""drizel.scr, the Windows screensaver, under wine in Xvfb: /s shows the rain over the whole
screen and ends with 0 on Escape and on a pointer move; /p runs inside a window of another
program, follows its size and ends when it goes; /c saves settings that change what /s draws.
And drizel.exe with the Linux command line: the Welcome box, then the rain in a window that
F11 switches to the whole screen and back.

Run by scripts/test-windows.sh, which names the Windows build in ZOLT_WINDOWS_BUILD, the
screensaver taken alone out of the release archive in ZOLT_WINDOWS_SAVER (the build's own when
unset) and the wine prefix in WINEPREFIX; without a build and a prefix these tests are not
collected."""

import os
import pathlib
import subprocess

import pytest
from PIL import ImageChops

from support import PATIENCE, wait_for

WINDOWS_BUILD = os.environ.get("ZOLT_WINDOWS_BUILD")
if not WINDOWS_BUILD or not os.environ.get("WINEPREFIX"):
    pytest.skip("the Windows build's tests run from scripts/test-windows.sh",
                allow_module_level=True)

ROOT = pathlib.Path(__file__).resolve().parents[2]
BUILD = pathlib.Path(WINDOWS_BUILD).resolve()
SAVER = pathlib.Path(os.environ.get("ZOLT_WINDOWS_SAVER", BUILD / "app/windows/drizel.scr"))
PREVIEW_HOST = BUILD / "tests/platform/win32_preview_host.exe"
PROGRAM = BUILD / "app/windows/drizel.exe"
WINE = ROOT / "scripts/wine-run.sh"
TITLE = "Brightpane Drizel"
SCREEN = (960, 540)


@pytest.fixture
def screen(x_server):
    return x_server(*SCREEN, window_manager=False)


@pytest.fixture
def saver(run, screen, tmp_path):
    """saver(*arguments) starts drizel.scr under wine on the test's screen, from an empty
    folder, with the settings of a user who never saved any."""
    subprocess.run([WINE, "reg", "delete", r"HKCU\Software\drizel", "/f"], env=screen.env(),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def start(*arguments):
        return run([WINE, SAVER, *arguments], env=screen.env(), cwd=tmp_path)
    return start


def rain_colours_only(picture, channel="G"):
    """True when every pixel is a shade of the rain in the channel's colour (black, its glyphs
    and their nearly white heads): no pixel has more of another channel than of that one."""
    channels = dict(zip("RGB", picture.split()))
    main = channels.pop(channel)
    return all(ImageChops.subtract(other, main).getbbox() is None for other in channels.values())


def full_screen_rain(screen, saver, channel="G"):
    program = saver("/s")
    window = screen.wait_for_window(TITLE)
    assert screen.geometry(window) == (*SCREEN, 0, 0)
    picture = screen.wait_for_glyphs(channel)
    # Glyphs in every quarter of the screen: the frame fills all of it.
    width, height = SCREEN
    for x in (0, width // 2):
        for y in (0, height // 2):
            assert screen.wait_for_glyphs(channel, (width // 2, height // 2, x, y))
    return program, window, picture


@pytest.mark.parametrize("ending", ["Escape", "pointer move"])
def test_full_screen_rain_ends_on_a_key_and_on_a_pointer_move(screen, saver, ending):
    program, window, picture = full_screen_rain(screen, saver)
    assert rain_colours_only(picture)
    if ending == "Escape":
        screen.focus(window)
        screen.key("Escape")
    else:
        screen.move_pointer(100, 100)
        screen.move_pointer(140, 120)
    assert program.wait() == 0


class PreviewHost:
    """The window of another program that the preview runs in (win32_preview_host.exe)."""

    def __init__(self, env):
        self.process = subprocess.Popen([WINE, PREVIEW_HOST], env=env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                        text=True)
        self.handle = int(self.process.stdout.readline())

    def tell(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()

    def children(self):
        """(class, width, height) of each window inside the host."""
        self.tell("children")
        found = []
        for line in iter(self.process.stdout.readline, ""):
            if line.strip() == "end":
                break
            name, width, height = line.rstrip().split(" ", 1)[1].rsplit(" ", 2)
            found.append((name, int(width), int(height)))
        return found

    def close(self):
        if self.process.poll() is None:
            self.tell("close")
            self.process.wait(PATIENCE)


def test_preview_draws_inside_its_window_follows_it_and_ends_with_it(screen, saver):
    # The child's drawing does not reach a screenshot under wine: the preview is judged by
    # the windows it makes.
    host = PreviewHost(screen.env())
    try:
        program = saver("/p", str(host.handle))
        wait_for(lambda: host.children() == [("zolt frame window", 320, 240)],
                 "the preview's window inside the host")
        host.tell("size 200 150")
        wait_for(lambda: host.children() == [("zolt frame window", 200, 150)],
                 "the preview following the host's size")
        assert program.running()
        host.close()
        assert program.wait() == 0
    finally:
        host.close()


def test_saved_settings_change_what_the_screensaver_draws(screen, saver):
    dialog = saver("/c")
    window = screen.wait_for_window(TITLE + " settings")
    screen.focus(window)
    # The first field is the style; the next the colour, whose text is typed over.
    screen.key("Tab")
    for letter in "red":
        screen.key(letter)
    screen.key("Return")
    assert dialog.wait() == 0
    program, window, picture = full_screen_rain(screen, saver, "R")
    assert rain_colours_only(picture, "R")
    screen.focus(window)
    screen.key("Escape")
    assert program.wait() == 0


def test_the_program_shows_its_welcome_box_then_rains_in_a_window_that_f11_switches(run, screen, tmp_path):
    program = run([WINE, PROGRAM, "--window", "640", "480"], env=screen.env(), cwd=tmp_path)
    box = screen.wait_for_window("Welcome")
    screen.focus(box)
    screen.key("Return")
    window = screen.wait_for_window(TITLE)
    assert screen.geometry(window)[:2] == (640, 480)
    width, height, x, y = screen.geometry(window)
    assert rain_colours_only(screen.wait_for_glyphs("G", (width, height, x, y)))
    # F11 switches the window to the whole screen, and back.
    screen.focus(window)
    screen.key("F11")
    wait_for(lambda: screen.geometry(window) == (*SCREEN, 0, 0), "the window over the screen")
    screen.key("F11")
    wait_for(lambda: screen.geometry(window)[:2] == (640, 480), "the window at its size again")
    screen.key("Escape")
    assert program.wait() == 0
