"""How the rain program's frames reach an X server without a graphics card (Xvfb): the
automatic choice takes the window surface without loading any GL driver (the process maps no
libGL, libgallium or llvmpipe, while the texture named does) and, without a session bus,
starts none; frames shown at a whole ratio are scaled by the X server to the very pixels of
the program's own scaler (display_e2e's test at 2, 3 and 4 times, through the server and
through the surface named, on screens of 24 and 16 bits); --root on a 3840 x 2160 screen
(zoom 4 by itself) shows exact 4 x 4 blocks, scaled by the server (the 33 MB window surface
is never written); a host window destroyed under the server's scaling ends the run with 0
and no message."""

import os
import re
import signal

import pytest
from PIL import Image, ImageChops


def gl_libraries(pid):
    """The GL libraries that the process has mapped."""
    with open("/proc/%d/maps" % pid) as maps:
        paths = {line.split()[-1] for line in maps if len(line.split()) >= 6}
    return sorted(p for p in paths if re.search(r"libGL|libgallium|llvmpipe|swrast_dri", p))


def shared_memory_kb(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("RssShmem:"):
                return int(line.split()[1])
    return 0


def test_automatic_choice_loads_no_gl_and_starts_no_bus(x_server, drizel, tmp_path):
    # A dbus-launch on the PATH that notes being run, which is not to be run.
    server = x_server(1920, 1080)
    bin_folder = tmp_path / "bin"
    bin_folder.mkdir()
    noted = tmp_path / "bus-started"
    (bin_folder / "dbus-launch").write_text('#!/bin/sh\ntouch "%s"\nexit 1\n' % noted)
    (bin_folder / "dbus-launch").chmod(0o755)
    program = drizel(server, "--no-welcome", "640", "480", "25", env={
        "DBUS_SESSION_BUS_ADDRESS": None, "XDG_RUNTIME_DIR": None,
        "PATH": "%s:%s" % (bin_folder, os.environ["PATH"])})
    server.wait_for_glyphs("G")
    assert gl_libraries(program.pid) == []
    assert not noted.exists(), "dbus-launch was run to start a session bus"
    assert program.stop() == -signal.SIGTERM


def test_texture_named_loads_gl(x_server, drizel):
    # That the check above sees a GL driver where there is one.
    server = x_server(1920, 1080)
    program = drizel(server, "--no-welcome", "640", "480", "25", env={"ZOLT_PRESENT": "texture"})
    server.wait_for_glyphs("G")
    assert gl_libraries(program.pid) != []
    assert program.stop() == -signal.SIGTERM


@pytest.mark.parametrize("depth", [24, 16])
@pytest.mark.parametrize("present", ["", "surface"], ids=["automatic", "surface"])
def test_whole_ratios_give_the_scalers_pixels(x_server, run, build, build_targets, depth,
                                              present):
    build_targets("display_e2e")
    server = x_server(1024, 768, depth)
    program = run([build / "tests/display/display_e2e", "--fullscreen",
                   "--gtest_filter=*WindowAppears*:*WholeRatios*"],
                  env=server.env(ZOLT_PRESENT=present, SDL_VIDEODRIVER="x11",
                                 SDL_AUDIODRIVER="dummy"))
    assert program.wait(timeout=300) == 0


def test_root_at_4k_is_scaled_by_the_server(x_server, drizel):
    # Every 4 x 4 block of the screen is one colour (the picture sampled once a block and
    # enlarged again is the picture), and the program's shared memory holds the frame, not
    # the screen.
    server = x_server(3840, 2160)
    program = drizel(server, "--no-welcome", "--root", "640", "480", "25")
    picture = server.wait_for_glyphs("G")
    blocks = picture.resize((960, 540), Image.Resampling.NEAREST).resize(
        picture.size, Image.Resampling.NEAREST)
    assert ImageChops.difference(picture, blocks).getbbox() is None, "pixels unlike their block"
    shared = shared_memory_kb(program.pid)
    assert shared < 8192, "%d kB of shared memory, the screen's size: the program scaled" % shared
    assert program.stop() == -signal.SIGTERM


def test_host_window_destroyed_under_the_servers_scaling(x_server, drizel, xmessage):
    server = x_server(3840, 2160)
    host, top = xmessage(server, "host", "2000x1500+60+60")
    program = drizel(server, "--no-welcome", "--window-id", hex(top.id), "--zoom", "2")
    server.wait_for_window_taken(program, top)
    shared = shared_memory_kb(program.pid)
    assert shared < 6144, "%d kB of shared memory, the window's size: the program scaled" % shared
    host.kill()
    assert program.wait() == 0
    assert program.stderr == ""
