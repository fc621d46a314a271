"""Fixtures of the end-to-end tests, which drive the built programs in X servers of their own.

    python3 -m pytest -q tests/e2e [--build build/ci]    (or ZOLT_BUILD=DIR; build/ci when
                                                          neither is given)

build           the build folder (a pathlib.Path); build_targets(*names) builds targets in
                it once a session (the tests' programs: build / "app/drizel", ...)
x_server        x_server(width, height, depth=24, window_manager=True, fresh=False, tcp=False)
                gives a support.XServer: Xvfb (-displayfd, a free display or one of
                ZOLT_X_DISPLAYS) with one screen, and openbox managing it unless
                window_manager is false; with tcp, it also takes connections over TCP
                (as "127.0.0.1:N", a display name that counts as another machine's).
                A module shares one server per set of arguments unless fresh is true; all
                stop when the module ends (server.stop() ends one sooner, as a display
                that goes away). A server gives:
                  .env(NAME=value, OTHER=None)  the environment for programs on it
                  .shot(area=None)              a screenshot, a PIL RGB image; area is
                                                (width, height, x, y)
                  .wait_for_glyphs(channel, area), .wait_for_frames(channel, area, count)
                                                (that many new frames of glyphs: past a
                                                window's first, stale or black, pixels)
                  .wait_for_change(picture, area), .wait_for_new_frames(program, picture)
                  .wait_for_window(title), .windows_titled(title), .geometry(window),
                  .viewable(window), .stacking(), .close_window(window), .resize(...),
                  .dismiss(title) (a message box), .create_window(x, y, width, height),
                  .wait_for_window_taken(program, window)  (--window-id's host)
                  .focus(window), .key("alt+Return"), .key_down(...), .key_up(...),
                  .move_pointer(x, y), .click(), .pointer_pixels()   (XTEST, XFixes)
                  .display, .root                python-xlib's own objects
run             run(args, env=None, cwd=None, name=None) starts a program in the background
                and gives a support.Program: .wait(timeout) and .stop(signal) give the exit
                code (minus the signal that ended it), .stdout, .stderr, .running().
                What every program of a failed test wrote is shown in its report; any still
                running at the test's end is killed.
xmessage        xmessage(server, title, "WIDTHxHEIGHT+X+Y") shows a window of another program
                (xmessage's) and gives the program and its top-level window
rain_folder     a new folder holding the rain program's glyph sheet, font and pointer file
drizel          drizel(server, *args, env=None, folder=rain_folder) runs the rain program
                on the server (SDL on X11, no sound) in the folder

support.py holds the waits (wait_for, wait_until, holds_for: conditions polled against a
generous deadline, PATIENCE, never a fixed sleep; a Timeout names what was awaited and the
load average), the colour judgement (shows_glyphs) and pixels_differing; rain_geometry.py
measures the glyphs' columns, rows and pitch on a screenshot.
"""

import itertools
import os
import pathlib
import shutil
import subprocess

import pytest

from support import ASSETS, ROOT, Program, XServer

RAIN_FILES = ("letters4.pcx", "Fonts.fnt", "Arrow.spr")


def pytest_addoption(parser):
    parser.addoption("--build", default=os.environ.get("ZOLT_BUILD", str(ROOT / "build/ci")),
                     help="the build folder whose programs are tested (default build/ci)")


@pytest.fixture(scope="session")
def build(request):
    path = pathlib.Path(request.config.getoption("--build")).resolve()
    if not (path / "CMakeCache.txt").exists():
        pytest.exit("no configured build in %s (cmake --preset ci first)" % path, 2)
    return path


@pytest.fixture(scope="session")
def build_targets(build):
    done = set()

    def build_them(*targets):
        wanted = [t for t in targets if t not in done]
        if wanted:
            subprocess.run(["cmake", "--build", str(build), "--target", *wanted], check=True,
                           stdout=subprocess.DEVNULL)
            done.update(wanted)
    return build_them


@pytest.fixture(scope="module")
def x_server(tmp_path_factory):
    logs = tmp_path_factory.mktemp("x")
    shared = {}
    started = []

    def start(width, height, depth=24, window_manager=True, fresh=False, tcp=False):
        key = (width, height, depth, window_manager, tcp)
        server = shared.get(key)
        if fresh or server is None or server.server is None:
            server = XServer(width, height, depth, window_manager, str(logs), tcp)
            started.append(server)
            if not fresh:
                shared[key] = server
        return server
    yield start
    for server in started:
        server.stop()


_names = itertools.count()


@pytest.fixture
def run(request, tmp_path):
    programs = []
    request.node.programs = programs

    def start(args, env=None, cwd=None, name=None):
        name = name or "%s-%d" % (pathlib.Path(str(args[0])).name, next(_names))
        program = Program(args, cwd or tmp_path, env, str(tmp_path), name)
        programs.append(program)
        return program
    yield start
    for program in programs:
        program.kill()


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    outcome = yield
    report = outcome.get_result()
    if report.failed:
        for program in getattr(item, "programs", []):
            report.sections.append(("program " + program.name, program.describe()))


@pytest.fixture
def xmessage(run):
    """xmessage(server, title, geometry) shows xmessage's window, a window of another program
    (at "WIDTHxHEIGHT+X+Y"), and gives the program and its top-level window."""
    def show(server, title, geometry):
        program = run(["xmessage", "-title", title, "-geometry", geometry, title],
                      env=server.env(), name="xmessage-" + title)
        return program, server.wait_for_window(title)
    return show


@pytest.fixture
def rain_folder(tmp_path):
    folder = tmp_path / "rain"
    folder.mkdir()
    for name in RAIN_FILES:
        shutil.copy(ASSETS / name, folder)
    return folder


@pytest.fixture
def drizel(build, build_targets, run, rain_folder):
    build_targets("drizel")

    def start(server, *args, env=None, folder=None):
        settings = dict(SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
        settings.update(env or {})
        return run([build / "app/drizel", *args], env=server.env(**settings),
                   cwd=folder or rain_folder, name="drizel-%d" % next(_names))
    return start
