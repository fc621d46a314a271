"""The rain in a terminal (drizel --terminal), in tmux: the characters of the chosen glyph set
only, in the chosen colour, heads brighter than their tails; the size followed after a
resize; and the terminal left as it was on every way out and while the job is stopped."""

import os
import re
import signal
import subprocess

import pytest

from support import wait_for
from tmux_terminal import TmuxTerminal, palette

GLYPH_SOURCES = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "src", "glyphs")


@pytest.fixture
def terminal(tmp_path):
    opened = []

    def open_terminal(width=200, height=50):
        env = dict(os.environ, HISTFILE="/dev/null", TERM="xterm-256color")
        env.pop("TMUX", None)
        env.pop("COLORTERM", None)
        opened.append(TmuxTerminal(tmp_path / ("tmux-%d" % len(opened)), width, height, env))
        return opened[-1]
    yield open_terminal
    for pane in opened:
        pane.stop()


@pytest.fixture
def program(build, build_targets):
    build_targets("drizel")
    return build / "app/drizel"


def set_characters(name):
    """The characters that the set's source names for its glyphs."""
    with open(os.path.join(GLYPH_SOURCES, name + ".txt"), encoding="utf-8") as source:
        return set(re.findall(r"^@ \d+ \[(.)\]", source.read(), re.M))


def lit_cells(pane):
    return [cell for row in pane.cells() for cell in row if cell.lit]


def wait_for_rain(pane, what="the rain in the terminal", enough=200):
    return wait_for(lambda: len(lit_cells(pane)) >= enough and pane.cells(), what)


def hue(colour):
    """Which channels hold at least half of the brightest one: 'r', 'g', 'b' in order."""
    channels = [(colour >> s) & 0xFF for s in (16, 8, 0)]
    return "".join(n for n, c in zip("rgb", channels) if c * 2 >= max(channels))


def runs_in_columns(rows):
    """Every vertical run of lit cells that lies wholly on the screen, neither cut by its top
    line nor by its bottom one, top to bottom."""
    runs = []
    for column in range(len(rows[0])):
        run = []
        for row in range(len(rows)):
            if rows[row][column].lit:
                run.append(rows[row][column])
            else:
                if run and row - len(run) > 0:
                    runs.append(run)
                run = []
    return runs


@pytest.mark.parametrize("glyphs, colour, colours, hues", [
    (None, "green", "24", {"g"}),
    ("dna", "red", "256", {"r"}),
    ("hex", "amber", "16", {"rg"}),
], ids=["own-set-green-24", "dna-red-256", "hex-amber-16"])
def test_the_rain_shows_the_sets_characters_in_its_colour_with_bright_heads(
        terminal, program, glyphs, colour, colours, hues):
    pane = terminal()
    args = ["--terminal", "--style", "trails", "--colour", colour, "--terminal-colours", colours]
    if glyphs:
        args += ["--glyphs", glyphs]
    pane.run(program, *args)
    rows = wait_for_rain(pane)
    expected = set_characters(glyphs or "drizel")
    shown = {cell.character for row in rows for cell in row if cell.lit}
    assert shown <= expected, "characters of no glyph of the set: %r" % (shown - expected)
    assert len(shown) > min(len(expected), 20) // 2
    # Every lit cell is of the colour's hue, or near white in it (a head).
    for row in rows:
        for cell in row:
            if cell.lit:
                assert hue(cell.colour) in hues | {"rgb"}, "%06x" % cell.colour
    # Each stream that ends on the screen ends in its head, the brightest of its cells, and its
    # tail fades above it.
    runs = [run for run in runs_in_columns(rows) if len(run) >= 3]
    assert len(runs) > 20
    for run in runs:
        assert run[-1].brightness >= max(cell.brightness for cell in run)
        # With 256 colours the palette's top levels lie 40 apart, so the first few cells of a
        # long tail take the head's level; five cells are enough for the tail to fall below it.
        if len(run) >= 5:
            assert run[-1].brightness > run[0].brightness
        if colours == "16":
            assert run[-1].bold
    pane.keys("Escape")
    assert pane.exit_status() == 0


PALETTE = {palette(index) for index in range(256)}
SIXTEEN = {palette(index) for index in range(16)}


@pytest.mark.parametrize("env, offered", [
    ({"COLORTERM": "truecolor"}, None),
    ({}, PALETTE),  # TERM=xterm-256color
    ({"TERM": "xterm"}, SIXTEEN),
], ids=["colorterm-24", "term-256", "term-16"])
def test_the_colours_follow_the_environment(terminal, program, env, offered):
    pane = terminal(100, 30)
    pane.run(program, "--terminal", env=env)
    wait_for_rain(pane)
    if offered is None:
        wait_for(lambda: any(cell.colour not in PALETTE for cell in lit_cells(pane)),
                 "a colour of 24 bits, not of the 256-colour palette")
    else:
        assert all(cell.colour in offered for cell in lit_cells(pane))
    # The background is black by the program's own code, not the terminal's default.
    raw = pane.tmux(["capture-pane", "-e", "-p"])
    assert re.search(r"\x1b\[(48;2;0;0;0|48;5;16|40)m", raw)
    pane.keys("Escape")
    assert pane.exit_status() == 0


def test_the_rain_follows_the_terminals_size(terminal, program):
    pane = terminal(100, 30)
    pane.run(program, "--terminal", "--fps")
    wait_for_rain(pane)
    # The readout on the top line, from the end of the first second.
    wait_for(lambda: re.match(r"\d+ fps", pane.text()), "the frames per second, top left")

    def fills(width, height):
        rows = pane.cells()
        return (len(rows) == height and len(rows[0]) == width and
                any(row[width - 1].lit or row[width - 2].lit for row in rows) and
                sum(cell.lit for cell in rows[height - 1]) > width // 4)
    pane.resize(200, 50)
    wait_for(lambda: fills(200, 50), "rain across the whole of 200 x 50")
    pane.resize(60, 20)
    wait_for(lambda: fills(60, 20), "rain across the whole of 60 x 20")
    pane.keys("Escape")
    assert pane.exit_status() == 0


def stty(pane, tmp_path, name):
    pane.type("stty -g > %s" % (tmp_path / name))
    return wait_for(lambda: (tmp_path / name).exists() and (tmp_path / name).read_text(),
                    "the terminal's modes")


@pytest.mark.parametrize("ending, status", [
    ("Escape", 0),
    ("C-c", 0),
    (signal.SIGTERM, 128 + signal.SIGTERM),
    (signal.SIGHUP, 128 + signal.SIGHUP),
    (signal.SIGSEGV, 128 + signal.SIGSEGV),
], ids=["escape", "ctrl-c", "sigterm", "sighup", "crash"])
def test_every_way_out_leaves_the_terminal_as_it_was(terminal, program, tmp_path, ending,
                                                     status):
    pane = terminal(120, 40)
    before = stty(pane, tmp_path, "before")
    pane.run(program, "--terminal")
    pane.wait_modes(True, False, "the alternate screen with the cursor hidden")
    wait_for_rain(pane)
    if isinstance(ending, str):
        pane.keys(ending)
    else:
        os.kill(pane.pid_of("drizel"), ending)
    assert pane.exit_status() == status
    pane.wait_modes(False, True, "the main screen with the cursor shown")
    assert stty(pane, tmp_path, "after") == before


def test_a_stopped_job_gives_the_terminal_back_and_fg_brings_the_rain_again(
        terminal, program, tmp_path):
    pane = terminal(120, 40)
    before = stty(pane, tmp_path, "before")
    pane.run(program, "--terminal", "--style", "trails", status=False)
    wait_for_rain(pane)
    pane.keys("C-z")
    pane.wait_modes(False, True, "the main screen while the job is stopped")
    wait_for(lambda: "Stopped" in pane.text(), "the shell saying the job stopped")
    assert stty(pane, tmp_path, "stopped") == before
    pane.type("fg" + pane.status_line())
    pane.wait_modes(True, False, "the alternate screen again after fg")
    wait_for_rain(pane, "the rain drawn again after fg")
    pane.keys("q", "Escape")
    assert pane.exit_status() == 0
    pane.wait_modes(False, True, "the main screen at the end")


def test_what_cannot_be_drawn_in_is_refused_clearly(terminal, program, tmp_path,
                                                    rain_folder):
    piped = subprocess.run([program, "--terminal"], capture_output=True, text=True, timeout=60,
                           stdin=subprocess.DEVNULL)
    assert piped.returncode == 1
    assert piped.stderr == "drizel: --terminal: standard output is not a terminal\n"
    sheet = tmp_path / "mine.pcx"
    sheet.write_bytes(b"\x0a\x05\x01")
    pane = terminal(80, 24)
    pane.run(program, "--terminal", env={"TERM": "dumb"})
    assert pane.exit_status() == 1
    assert "drizel: --terminal: the terminal (TERM=dumb) cannot address its cursor" in pane.text()
    pane.run(program, "--terminal", "--glyphs", sheet)
    assert pane.exit_status() == 2
    assert "a PCX sheet names no characters for a terminal" in pane.text()
    assert pane.modes() == (False, True)
    # Without a display, the window's refusal names the terminal.
    pane.type("clear; cd %s && env -u DISPLAY -u WAYLAND_DISPLAY %s --no-welcome%s" %
              (rain_folder, program, pane.status_line()))
    assert pane.exit_status() == 1
    assert "drizel --terminal shows the rain in this terminal" in pane.text().replace("\n", "")
