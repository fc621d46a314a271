"""The window-surface presentation on screens of each depth and in each way of drawing: the
rain shows on 15-, 16- and 24-bit screens, full screen, on the root window and in a window of
another program, through shared memory that only the program's user can reach and that is
marked for removal while it is in use, and without shared memory on a display named by
address; an 8-bit palette screen's root window gets the program's message that it cannot
handle the mode, and no shared memory of another mode."""

import pytest

from support import wait_for

SHM_DEST = 0o1000  # the kernel's mark of a segment to be removed once nothing holds it


def segments_of(pid):
    """(mode, size) of every System V shared-memory segment that the process created."""
    with open("/proc/sysvipc/shm") as listing:
        next(listing)
        rows = [line.split() for line in listing]
    return [(int(row[2], 8), int(row[3])) for row in rows if int(row[4]) == pid]


def assert_private_and_marked(pid):
    segments = segments_of(pid)
    assert segments, "no shared memory: frames did not take the shared-memory way"
    for mode, size in segments:
        assert mode & 0o777 == 0o600, "a segment of %d bytes has mode %o" % (size, mode & 0o777)
        assert mode & SHM_DEST, "a segment of %d bytes is not marked for removal" % size


@pytest.mark.parametrize("depth", [15, 16, 24])
@pytest.mark.parametrize("mode", ["full screen", "--root", "--window-id"])
def test_rain_shows_through_private_shared_memory(x_server, drizel, depth, mode):
    server = x_server(640, 480, depth, window_manager=False)
    area = None
    if mode == "--root":
        args = ["--root"]
    elif mode == "--window-id":
        window = server.create_window(40, 30, 320, 240)
        args = ["--window-id", str(window.id)]
        area = (320, 240, 40, 30)
    else:
        args = []
    program = drizel(server, "--no-welcome", *args)
    server.wait_for_glyphs("G", area)
    assert program.running()
    assert_private_and_marked(program.pid)
    assert "X Error" not in program.stderr


# A display named by address counts as another machine's, whose server cannot reach the
# program's memory: the pixels go in the requests, and no shared memory is made at all.
@pytest.mark.parametrize("mode", ["full screen", "--root"])
def test_a_display_named_by_address_gets_frames_without_shared_memory(x_server, drizel, mode):
    server = x_server(640, 480, 24, window_manager=False, tcp=True)
    address = "127.0.0.1" + server.name
    program = drizel(server, "--no-welcome", *(["--root"] if mode == "--root" else []),
                     env={"DISPLAY": address})
    server.wait_for_glyphs("G")
    assert program.running()
    assert segments_of(program.pid) == []


def test_palette_root_window_says_the_mode_cannot_be_handled(x_server, drizel):
    server = x_server(640, 480, 8, window_manager=False)
    program = drizel(server, "--no-welcome", "--root")
    wait_for(lambda: server.windows_titled("Error!"), "the box about the palette mode")
    assert program.running()
    for mode, size in segments_of(program.pid):
        assert mode & 0o077 == 0, "a segment of %d bytes has mode %o" % (size, mode & 0o777)
