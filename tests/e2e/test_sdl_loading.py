"""SDL's library is loaded when the program first needs it, not at its start: the program does
not name it among the libraries it needs, and a library of that name that is missing or not
SDL's ends a run that needs a window of its own as a window that cannot be opened does (1 and a
line saying why)."""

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
