"""The rain among the screen lockers and idle daemons. xsecurelock: the rain as its saver
module on Xvfb, through the module the package installs
(xsecurelock/saver_drizel.in, pointed at the built program): the rain shows on the locked
screen; a key opens the password box, and when the box closes (its time runs out) xsecurelock
sends SIGUSR1 to start the saver afresh, which the same process does, still drawing; SIGTERM
to the locker, its way of unlocking, ends the saver too.

An idle daemon's saver on X: a pointer move or a click ends an --until-input run."""

import os
import pathlib
import signal
import subprocess

import pytest

from support import holds_for, wait_for

ROOT = pathlib.Path(__file__).resolve().parents[2]


def children(pid):
    """The processes whose parent is pid, as {pid: command name}."""
    found = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                stat = f.read()
        except OSError:
            continue
        name = stat[stat.index("(") + 1:stat.rindex(")")]
        parent = int(stat[stat.rindex(")") + 2:].split()[1])
        if parent == pid:
            found[int(entry)] = name
    return found


def descendants_named(pid, name):
    """The pids of every process below pid called name."""
    found, below = [], [pid]
    while below:
        for child, child_name in children(below.pop()).items():
            below.append(child)
            if child_name == name:
                found.append(child)
    return sorted(found)


def test_xsecurelock_restarts_the_rain_in_the_same_process(x_server, build, build_targets,
                                                           run, rain_folder, tmp_path):
    build_targets("drizel")
    server = x_server(800, 600, window_manager=False, fresh=True)
    module = tmp_path / "saver_drizel"
    module.write_text((ROOT / "xsecurelock/saver_drizel.in").read_text()
                      .replace("@saver_program@", str(build / "app/drizel")))
    module.chmod(0o755)
    # xsecurelock starts its savers in a folder of its own: the rain's files come from
    # DRIZEL_DATA_DIR.
    locker = run(["xsecurelock"], env=server.env(
        XSECURELOCK_SAVER=str(module), XSECURELOCK_SAVER_RESET_ON_AUTH_CLOSE="1",
        XSECURELOCK_AUTH_TIMEOUT="2", XSECURELOCK_BLANK_TIMEOUT="-1",
        DRIZEL_DATA_DIR=str(rain_folder), SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy"))
    saver = wait_for(lambda: descendants_named(locker.pid, "drizel"), "the saver's rain")
    server.wait_for_glyphs("G")

    server.key("space")
    wait_for(lambda: descendants_named(locker.pid, "auth_x11"), "the password box")
    wait_for(lambda: not descendants_named(locker.pid, "auth_x11"),
             "the password box to close when its time runs out")
    # A saver that SIGUSR1 ended would be started anew by xsecurelock under another pid.
    assert holds_for(lambda: descendants_named(locker.pid, "drizel") == saver, 3), (
        "the saver %s was replaced by %s after the password box closed"
        % (saver, descendants_named(locker.pid, "drizel")))
    server.wait_for_change(server.wait_for_glyphs("G"))
    assert "drizel" not in locker.stderr, locker.stderr

    locker.stop(signal.SIGTERM)
    wait_for(lambda: not os.path.exists("/proc/%d" % saver[0]), "the saver to end with the lock")


# An idle daemon's saver on X: the pointer resting where the window appears is no input; a
# move or a click then ends an --until-input run with 0.
@pytest.mark.parametrize("act", ["move", "click"])
def test_a_pointer_move_or_click_ends_an_until_input_run(x_server, drizel, act):
    server = x_server(640, 480)
    server.move_pointer(320, 240)
    rain = drizel(server, "--until-input")
    server.wait_for_glyphs("G")
    assert holds_for(rain.running, 1), "the rain ended with no input"
    if act == "move":
        server.move_pointer(100, 100)
    else:
        server.click()
    assert rain.wait() == 0
