"""The display on the SDL back end, in Xvfb with openbox: display_e2e's own tests (window and
title, the scaled frame in a screenshot, moves and size changes, keys, the close request,
message boxes, the tone), full screen and in a window, through the window surface and the
renderer's texture, and through the surface of a 16-bit screen; then the runs that must fail,
or show nothing, without a display."""

import re

import pytest

DISPLAY_E2E = "tests/display/display_e2e"


@pytest.fixture
def display_e2e(build, build_targets):
    build_targets("display_e2e")
    return build / DISPLAY_E2E


# The window surface is what this X server without a graphics card gets by itself; the 16-bit
# screen's window surface takes two-byte pixels.
@pytest.mark.parametrize("depth, present", [(24, "surface"), (24, "texture"), (16, "surface")])
@pytest.mark.parametrize("mode", ["--fullscreen", "--windowed"])
def test_display_in_x(x_server, run, display_e2e, tmp_path, depth, present, mode):
    server = x_server(1024, 768, depth)
    program = run([display_e2e, mode], env=server.env(
        ZOLT_PRESENT=present, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="disk",
        SDL_DISKAUDIOFILE=tmp_path / "tone.raw"))
    assert program.wait(timeout=300) == 0


# Without any display SDL would fall back to a driver that shows nothing, which counts as no
# window; with the X11 driver chosen SDL cannot start at all (no message queue); a driver the
# user chose counts as a window though it shows nothing; a box that cannot be shown is written
# on standard error and answers as a failed box.
WITHOUT_DISPLAY = {
    "no display reachable": (
        {}, "--open-only", 1, r"^zolt: no window could be created", None,
        r"^Error DISPLAY ERROR ! No window could be created"),
    "no video system": ({"SDL_VIDEODRIVER": "x11"}, "--open-only", 254, "no message queue",
                        None, None),
    "a chosen dummy driver": ({"SDL_VIDEODRIVER": "dummy"}, "--open-only", 0, None, None, None),
    "a box without a display": (
        {"SDL_VIDEODRIVER": "dummy", "PATH": "/nonexistent"}, "--box-only", 0,
        r"^Box Test: line one$", r"^answer 65535$", None),
}


@pytest.mark.parametrize("case", WITHOUT_DISPLAY)
def test_without_display(run, display_e2e, tmp_path, monkeypatch, case):
    settings, mode, code, stderr, stdout, log = WITHOUT_DISPLAY[case]
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"):
        monkeypatch.delenv(name, raising=False)
    for name, value in settings.items():
        monkeypatch.setenv(name, value)
    program = run([display_e2e, mode])
    assert program.wait(timeout=30) == code
    if stderr:
        assert re.search(stderr, program.stderr, re.M)
    if stdout:
        assert re.search(stdout, program.stdout, re.M)
    if log:
        assert re.search(log, (tmp_path / "ZOLT.LOG").read_text(errors="replace"), re.M)
