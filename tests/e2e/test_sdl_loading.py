"""SDL's library is loaded when the program first needs it, not at its start: the program does
not name it among the libraries it needs; a library of that name that is missing or not SDL's
ends a run that needs a window of its own as a window that cannot be opened does (1 and a line
saying why), while --root and --window-id draw on X without it, SDL never mapped."""

import signal
import subprocess

import pytest

SDL_FILE = "libSDL2-2.0.so.0"


def test_the_program_does_not_need_sdl_to_start(build, build_targets):
    build_targets("drizel")
    dynamic = subprocess.run(["readelf", "--dynamic", str(build / "app/drizel")],
                             capture_output=True, text=True, check=True).stdout
    needed = [line for line in dynamic.splitlines() if "(NEEDED)" in line]
    assert needed, dynamic
    assert not [line for line in needed if "SDL" in line], needed


@pytest.fixture
def unusable_sdl(tmp_path):
    """A folder whose libSDL2-2.0.so.0 is a text file, found first through LD_LIBRARY_PATH."""
    folder = tmp_path / "no-sdl"
    folder.mkdir()
    (folder / SDL_FILE).write_text("not a library\n")
    return {"LD_LIBRARY_PATH": str(folder)}


def test_an_unusable_sdl_library_means_no_window(x_server, drizel, unusable_sdl):
    program = drizel(x_server(640, 480), "--no-welcome", env=unusable_sdl)
    assert program.wait() == 1
    assert ("zolt: no window could be created: the SDL library %s could not be loaded"
            % SDL_FILE) in program.stderr, program.stderr


def mapped_files(pid):
    with open("/proc/%d/maps" % pid) as maps:
        return {line.split()[-1] for line in maps if len(line.split()) == 6}


@pytest.mark.parametrize("how", ["--root", "--window-id"])
def test_a_window_of_another_program_needs_no_sdl(x_server, drizel, xmessage, unusable_sdl, how):
    server = x_server(640, 480)
    if how == "--root":
        program = drizel(server, "--root", env=unusable_sdl)
        server.wait_for_frames("G")
    else:
        # The rain goes into the text area of xmessage's window, whose left edge holds a
        # scroll bar: the largest window inside its form.
        _, top = xmessage(server, "host-without-sdl", "400x300+40+40")
        _, *inside = server.all_windows(top)
        text = max(inside, key=lambda w: server.geometry(w)[0] * server.geometry(w)[1])
        width, height, x, y = server.geometry(text)
        program = drizel(server, "--window-id", hex(text.id), env=unusable_sdl)
        server.wait_for_frames("G", (width - 20, height, x + 20, y))
    assert not [name for name in mapped_files(program.pid) if "SDL" in name]
    assert program.stop() == -signal.SIGTERM
    assert program.stderr == ""
