"""The rain as a Wayland client, in sway's headless back end run by an ordinary user (nobody,
when the tests run as root: sway refuses root), with no X display anywhere: full screen and in a
window, seen in a screenshot taken with grim; with --until-input a key typed (wtype) ends the run with 0,
also when swayidle starts it as the README shows; --root says that it needs X. Without a
display the run ends with one line that says why, by the variables that name displays, and
what else shows the rain."""

import os
import pathlib
import shutil
import signal
import subprocess
import tempfile

import pytest
from PIL import Image

from support import PATIENCE, holds_for, shows_glyphs, wait_for

ROOT = pathlib.Path(__file__).resolve().parents[2]
RAIN_FILES = ("letters4.pcx", "Fonts.fnt", "Arrow.spr")
NOBODY = 65534


class Sway:
    """A headless sway of its own, in a folder that its user owns: the runtime folder with the
    Wayland socket, a home, and the program with its files."""

    def __init__(self, build, run):
        self.run_program = run
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix="zolt-wayland-"))
        self.runtime = self.folder / "runtime"
        self.home = self.folder / "home"
        for path in (self.runtime, self.home):
            path.mkdir()
        self.runtime.chmod(0o700)
        (self.folder / "config").write_text("xwayland disable\n")
        shutil.copy(build / "app/drizel", self.home)
        for name in RAIN_FILES:
            shutil.copy(ROOT / "assets" / name, self.home)
        self.as_user = []
        if os.geteuid() == 0:
            self.as_user = ["setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY,
                            "--clear-groups"]
            for path in (self.folder, self.runtime, self.home, *self.home.iterdir(),
                         self.folder / "config"):
                os.chown(path, NOBODY, NOBODY)
        self.folder.chmod(0o755)
        self.sway = self.start(["sway", "-c", str(self.folder / "config")],
                               WLR_BACKENDS="headless", WLR_RENDERER="pixman",
                               WLR_LIBINPUT_NO_DEVICES="1")
        self.socket = wait_for(self.wayland_socket, "sway's Wayland socket")

    def wayland_socket(self):
        found = sorted(p.name for p in self.runtime.glob("wayland-*") if p.is_socket())
        return found[0] if found else None

    def environment(self, **extra):
        settings = {"HOME": str(self.home), "XDG_RUNTIME_DIR": str(self.runtime),
                    "PATH": "/usr/bin:/bin", "LANG": "C.UTF-8"}
        if getattr(self, "socket", None):
            settings["WAYLAND_DISPLAY"] = self.socket
        settings.update(extra)
        return ["env", "-i"] + ["%s=%s" % item for item in settings.items()]

    def start(self, args, **extra):
        return self.run_program(self.as_user + self.environment(**extra) + args, cwd=self.home)

    def call(self, args):
        return subprocess.run(self.as_user + self.environment() + args, cwd=self.home,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=PATIENCE)

    def drizel(self, *args):
        return self.start([str(self.home / "drizel"), *args], SDL_AUDIODRIVER="dummy")

    def shot(self):
        """A screenshot of the whole output with grim, as a PIL RGB image (None if grim
        could not take one)."""
        picture = self.home / "screen.png"
        if self.call(["grim", str(picture)]).returncode != 0:
            return None
        with Image.open(picture) as image:
            return image.convert("RGB")

    def wait_for_glyphs(self):
        return wait_for(lambda: (lambda p: p if p and shows_glyphs(p, "G") else None)(self.shot()),
                        "green glyphs in grim's screenshot of sway's output")

    def type_key_until(self, ended):
        """Types a key with wtype until ended() holds. wtype's virtual keyboard is new to the
        seat each time: the key comes a moment after it, once a client can have taken it."""
        def typed():
            self.call(["wtype", "-s", "300", "-k", "a", "-s", "100"])
            return ended()
        wait_for(typed, "the end of the run after a key typed into it")

    def stop(self):
        self.sway.stop(signal.SIGTERM)
        shutil.rmtree(self.folder, ignore_errors=True)


@pytest.fixture
def sway(build, build_targets, run):
    for tool in ("sway", "grim", "wtype", "swayidle"):
        assert shutil.which(tool), "%s is missing: run scripts/setup.sh" % tool
    build_targets("drizel")
    session = Sway(build, run)
    yield session
    session.stop()


@pytest.mark.parametrize("mode", ["--fullscreen", "--window"])
def test_the_rain_runs_on_wayland_and_a_key_ends_an_until_input_run(sway, mode):
    rain = sway.drizel(mode, "--until-input")
    sway.wait_for_glyphs()
    assert holds_for(rain.running, 1), "the rain ended before any input"
    sway.type_key_until(lambda: not rain.running())
    assert rain.wait() == 0
    assert rain.stderr == ""


def test_swayidle_starts_the_rain_and_a_key_ends_it(sway):
    command = "%s --until-input" % (sway.home / "drizel")
    idle = sway.start(["swayidle", "-w", "timeout", "1", command], SDL_AUDIODRIVER="dummy")

    def rain_pids():
        return subprocess.run(["pgrep", "-f", "-x", command], stdout=subprocess.PIPE,
                              text=True).stdout.split()
    pids = wait_for(rain_pids, "swayidle to start the rain after a second without input")
    sway.wait_for_glyphs()
    sway.type_key_until(lambda: not set(pids) & set(rain_pids()))
    idle.stop(signal.SIGTERM)


def test_root_says_that_it_needs_x(sway):
    refused = sway.drizel("--root")
    assert refused.wait() == 1
    assert refused.stderr.startswith("drizel: --root draws on the root window of an X screen "
                                     "and needs an X display, but DISPLAY is not set"), refused.stderr


# What the environment names, and how the line says why no display was reached.
NO_DISPLAY = {
    "none named": ({}, "neither DISPLAY (an X display) nor WAYLAND_DISPLAY (a Wayland display) "
                       "is set"),
    "no X display there": ({"DISPLAY": ":4242"}, "the X display that DISPLAY names (:4242) does "
                                                 "not answer, and WAYLAND_DISPLAY is not set"),
    "no Wayland display there": (
        {"WAYLAND_DISPLAY": "wayland-4242", "XDG_RUNTIME_DIR": "/nonexistent"},
        "the Wayland display that WAYLAND_DISPLAY names (wayland-4242) does not answer, and "
        "DISPLAY is not set"),
}


@pytest.mark.parametrize("case", NO_DISPLAY)
@pytest.mark.parametrize("terminal", [False, True])
def test_without_a_display_one_line_says_why_and_what_else_shows_the_rain(
        build, build_targets, run, rain_folder, terminal, case):
    build_targets("drizel")
    named, why = NO_DISPLAY[case]
    environment = {"PATH": "/usr/bin:/bin", "HOME": str(rain_folder), **named}
    command = [str(build / "app/drizel")]
    if terminal:  # standard output a terminal: script gives the run a pseudo-terminal
        command = ["script", "-q", "-e", "-c", " ".join(command), "/dev/null"]
    ended = run(command, env=environment, cwd=rain_folder)
    assert ended.wait() == 1
    said = (ended.stdout if terminal else ended.stderr).replace("\r\n", "\n")
    lines = said.splitlines()
    assert len(lines) == 1, said
    assert lines[0].startswith("zolt: no window could be created: " + why + "; "), said
    assert ("drizel --terminal shows the rain in this terminal" in lines[0]) == terminal, said
    assert "drizel.html" in lines[0], said
