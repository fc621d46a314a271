"""Makes the README's gallery pictures from the built program, each in an X server of its
own, so that they show the rain as the program draws it today. Where the web build and the
Windows build lie beside BUILD_DIR (build/web, build/windows) and have been built, the page's
picture is the one its test took last (build/web/screenshots/rain.png), and the Windows
screensaver and its settings are shot under wine.

    /usr/bin/python3 scripts/lib/pictures.py BUILD_DIR OUTPUT_DIR    (Debian's python3: python3-xlib, PIL)
"""

import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests/e2e"))

from PIL import Image, ImageDraw, ImageFont  # noqa: E402
from support import PATIENCE, Program, XServer, wait_for  # noqa: E402
from tmux_terminal import TmuxTerminal  # noqa: E402

RAIN_FILES = ("letters4.pcx", "Fonts.fnt", "Arrow.spr")
# Long enough for every column to have come down from the top.
SETTLE_SECONDS = 3.0

# name, screen size, the program's arguments, the size the picture is saved at
PICTURES = [
    ("style-runs.png", (640, 480), ["--no-welcome"], (320, 240)),
    ("style-trails.png", (640, 480), ["--no-welcome", "--style", "trails"], (320, 240)),
    ("style-grid.png", (640, 480), ["--no-welcome", "--style", "grid"], (320, 240)),
    ("style-grid-depth-glow.png", (640, 480),
     ["--no-welcome", "--style", "grid", "--depth", "--glow"], (320, 240)),
    ("drizel-root-1080.png", (1920, 1080), ["--root"], (960, 540)),
]


# The rain in a terminal: tmux's capture of a pane of this many cells, drawn with a font that
# holds half-width katakana, each cell this many pixels high.
TERMINAL_PICTURE = ("drizel-terminal.png", (100, 30), ["--terminal", "--style", "grid"])
TERMINAL_FONT = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf"
TERMINAL_LINE = 16


def make_terminal_picture(drizel, work, size, args):
    env = dict(os.environ, HISTFILE="/dev/null", TERM="xterm-256color")
    env.pop("TMUX", None)
    pane = TmuxTerminal(pathlib.Path(work) / "tmux", *size, env)
    try:
        pane.run(drizel, *args, env={"COLORTERM": "truecolor"})
        wait_for(lambda: sum(cell.lit for row in pane.cells() for cell in row) > 200,
                 "the rain in tmux")
        time.sleep(SETTLE_SECONDS)
        rows = pane.cells()
        pane.keys("Escape")
    finally:
        pane.stop()
    font = ImageFont.truetype(TERMINAL_FONT, TERMINAL_LINE - 2)
    width = round(font.getlength("0"))
    picture = Image.new("RGB", (size[0] * width, size[1] * TERMINAL_LINE))
    draw = ImageDraw.Draw(picture)
    for y, row in enumerate(rows):
        for x, cell in enumerate(row):
            if cell.lit:
                colour = cell.colour if cell.colour is not None else 0xFFFFFF
                draw.text((x * width, y * TERMINAL_LINE), cell.character, font=font,
                          fill=(colour >> 16, colour >> 8 & 0xFF, colour & 0xFF))
    return picture


# The Windows screensaver under wine: its full screen, then its settings dialog.
WINDOWS_SCREEN = (960, 540)
WINDOWS_TITLE = "Brightpane Drizel"
WINE = ROOT / "scripts/wine-run.sh"
# wine's first start in a prefix, on a busy machine, takes far longer than a program's.
WINE_PATIENCE = 3 * PATIENCE


def wine(server, *arguments, work, name):
    return Program([str(WINE), *map(str, arguments)], work, server.env(), work, name)


def make_windows_pictures(saver, work):
    """drizel.scr /s on a whole screen and drizel.scr /c's dialog, with the settings of a user
    who never saved any."""
    server = XServer(*WINDOWS_SCREEN, window_manager=False, logs=work)
    try:
        subprocess.run([str(WINE), "reg", "delete", r"HKCU\Software\drizel", "/f"],
                       env=server.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        program = wine(server, saver, "/s", work=work, name="saver")
        try:
            server.wait_for_window(WINDOWS_TITLE, timeout=WINE_PATIENCE)
            server.wait_for_glyphs("G", timeout=WINE_PATIENCE)
            time.sleep(SETTLE_SECONDS)
            rain = server.shot()
        finally:
            program.stop()
        program = wine(server, saver, "/c", work=work, name="settings")
        try:
            dialog = server.wait_for_window(WINDOWS_TITLE + " settings", timeout=WINE_PATIENCE)
            time.sleep(1)
            settings = server.shot(server.geometry(dialog))
        finally:
            program.stop()
    finally:
        server.stop()
    return rain, settings


def rain_folder(work):
    folder = pathlib.Path(work) / "rain"
    folder.mkdir()
    for name in RAIN_FILES:
        shutil.copy(ROOT / "assets" / name, folder)
    return folder


def make_picture(drizel, folder, work, name, screen, args, size):
    server = XServer(*screen, window_manager=False, logs=work)
    try:
        env = server.env(SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
        program = Program([str(drizel), *args], str(folder), env, work, name)
        try:
            server.wait_for_glyphs("G")
            time.sleep(SETTLE_SECONDS)
            picture = server.shot()
        finally:
            program.stop()
    finally:
        server.stop()
    return picture.resize(size) if picture.size != size else picture


def main(build, output):
    drizel = pathlib.Path(build).resolve() / "app/drizel"
    if not drizel.exists():
        sys.exit("pictures: no program at %s (build it first)" % drizel)
    output = pathlib.Path(output)
    output.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        folder = rain_folder(work)
        for name, screen, args, size in PICTURES:
            make_picture(drizel, folder, work, name, screen, args, size).save(output / name)
            print("pictures: %s (drizel %s)" % (output / name, " ".join(args)))
        name, size, args = TERMINAL_PICTURE
        make_terminal_picture(drizel, work, size, args).save(output / name)
        print("pictures: %s (drizel %s, in tmux)" % (output / name, " ".join(args)))
        builds = pathlib.Path(build).resolve().parent
        page = builds / "web/screenshots/rain.png"
        if page.exists():
            shutil.copy(page, output / "drizel-web.png")
            print("pictures: %s (the page's test's screenshot)" % (output / "drizel-web.png"))
        saver = builds / "windows/app/windows/drizel.scr"
        if saver.exists() and shutil.which("wine"):
            rain, settings = make_windows_pictures(saver, work)
            rain.save(output / "drizel-windows.png")
            settings.save(output / "drizel-windows-settings.png")
            print("pictures: %s, %s (drizel.scr /s and /c under wine)"
                  % (output / "drizel-windows.png", output / "drizel-windows-settings.png"))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip())
    main(sys.argv[1], sys.argv[2])
