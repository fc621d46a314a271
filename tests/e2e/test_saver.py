"""The program as xscreensaver's screensaver: the settings file xscreensaver/drizel.xml checked
with xmllint (against xscreensaver's schema where one is installed, else for being well
formed); the build installed into a prefix, and xscreensaver 6 started in Xvfb as an ordinary
user (it refuses root: as root the test makes a system user, drizel-saver, for it) with only
the installed program in its list, which the documented command put there. Activated, the
rain covers the screen (green glyphs in every quarter of a screenshot); cycled, xscreensaver's
log says the program it stopped "exited normally with SIGTERM"; deactivated, nothing of the
program is left running. And the documented command that adds the program to a user's
~/.xscreensaver, run on a file of the form xscreensaver writes (its list from xscreensaver's
own defaults), adds one line at the top of the list and changes nothing else, once however
often it runs."""

import glob
import os
import pathlib
import pwd
import re
import shutil
import subprocess
import tempfile

import pytest

from support import ROOT, shows_glyphs, wait_for, wait_until

SETTINGS = ROOT / "xscreensaver/drizel.xml"
SAVER_USER = "drizel-saver"
# docs/screensavers.md's command that adds the program to the list of ~/.xscreensaver.
ADD_TO_LIST = next(line for line in (ROOT / "docs/screensavers.md").read_text().splitlines()
                   if line.startswith("grep -q '\"Drizel\"'"))


def add_to_list(home, program="drizel"):
    """Runs the documented command on home's .xscreensaver, with the program's path in place
    of drizel, as the page says for an installation under another prefix."""
    command = ADD_TO_LIST.replace(" drizel --root", " %s --root" % program)
    subprocess.run(["sh", "-c", command], env=dict(os.environ, HOME=str(home)), check=True)


def test_settings_file_is_valid():
    schemas = sorted(glob.glob("/usr/share/xscreensaver/**/xss.xsd", recursive=True) +
                     glob.glob("/usr/share/doc/xscreensaver/**/xss.xsd", recursive=True))
    command = ["xmllint", "--noout"] + (["--schema", schemas[0]] if schemas else [])
    result = subprocess.run(command + [str(SETTINGS)], capture_output=True, text=True)
    assert result.returncode == 0, result.stderr


@pytest.fixture
def saver_home(build, build_targets):
    """A folder that xscreensaver's user may read: the build installed in prefix/, and home/
    with xscreensaver's settings (no fading, no lock, no splash, only the installed program).
    Gives the home folder, the program's path and the user."""
    build_targets("drizel", "bgf", "glyph_sets", "package_docs")
    work = pathlib.Path(tempfile.mkdtemp(prefix="drizel-saver-"))
    work.chmod(0o755)
    subprocess.run(["cmake", "--install", str(build), "--prefix", str(work / "prefix")],
                   check=True, stdout=subprocess.DEVNULL)
    program = work / "prefix/bin/drizel"
    user = pwd.getpwuid(os.getuid()).pw_name
    if os.getuid() == 0:
        user = SAVER_USER
        if subprocess.run(["id", user], capture_output=True).returncode != 0:
            subprocess.run(["useradd", "--system", "--no-create-home", "--home-dir",
                            "/nonexistent", "--shell", "/usr/sbin/nologin", user], check=True)
    home = work / "home"
    home.mkdir()
    (home / ".xscreensaver").write_text(
        "timeout:\t0:30:00\nlock:\t\tFalse\nfade:\t\tFalse\nunfade:\t\tFalse\n"
        "splash:\t\tFalse\ndpmsEnabled:\tFalse\nmode:\t\tone\nselected:\t0\n"
        "programs:\t\\\n\n")
    add_to_list(home, program)
    shutil.chown(home, user)
    shutil.chown(home / ".xscreensaver", user)
    yield home, program, user
    shutil.rmtree(work, ignore_errors=True)


def xscreensaver_settings():
    """A ~/.xscreensaver as xscreensaver writes it: a few settings, then the programs: list of
    its own defaults (its app-defaults file's *programs:), then more settings."""
    defaults = pathlib.Path("/etc/X11/app-defaults/XScreenSaver").read_text()
    programs = re.search(r"^\*programs:.*?\n(?:.*\\\n)*", defaults, re.M).group(0)
    assert programs.count("\n") > 10, "no list of programs in xscreensaver's defaults"
    return ("# XScreenSaver Preferences File\ntimeout:\t0:10:00\nmode:\t\trandom\n\n"
            + programs[1:] + "\n\npointerHysteresis:\t10\n")


def test_the_documented_command_adds_the_rain_to_xscreensavers_list_once(tmp_path):
    settings = tmp_path / ".xscreensaver"
    before = xscreensaver_settings()
    settings.write_text(before)
    for _ in range(2):
        add_to_list(tmp_path)
    after = settings.read_text().splitlines(keepends=True)
    lines = before.splitlines(keepends=True)
    at = next(i for i, line in enumerate(lines) if line.startswith("programs:")) + 1
    # The line is the one the command's sed appends (its backslashes doubled there).
    added = re.search(r"/a\\(.*)' ~/\.xscreensaver", ADD_TO_LIST).group(1).replace("\\\\", "\\")
    assert re.fullmatch(r'  "Drizel"  drizel --root.* \\n\\', added), added
    assert after == lines[:at] + [added + "\n"] + lines[at:]


def test_xscreensaver_runs_the_rain(x_server, run, saver_home):
    home, program, user = saver_home
    server = x_server(800, 600, window_manager=False)
    # runuser gives the user's own HOME: the saver's is set after it.
    as_user = (["runuser", "-u", user, "--"] if os.getuid() == 0 else []) + [
        "env", "HOME=%s" % home, "DISPLAY=%s" % server.name]
    log = home / "saver.log"

    def saver(*args):
        return subprocess.run(as_user + list(args), capture_output=True, text=True)

    def log_text():
        return log.read_text(errors="replace") if log.exists() else ""
    daemon = run(as_user + ["xscreensaver", "--no-splash", "--verbose", "--log", str(log)],
                 name="xscreensaver")
    try:
        wait_for(lambda: saver("xscreensaver-command", "-version").returncode == 0,
                 "xscreensaver to answer")

        # Activated: the program runs in the saver's window and its rain covers the screen.
        saver("xscreensaver-command", "-activate")
        wait_for(lambda: 'forked "%s' % program in log_text(),
                 "the saver's log to say it started %s" % program)
        picture = server.wait_for_glyphs("G")
        bare = [i for i, (x, y) in enumerate(((0, 0), (400, 0), (0, 300), (400, 300)))
                if not shows_glyphs(picture.crop((x, y, x + 400, y + 300)), "G")]
        assert not bare, "no rain in the quarters %s (0 top left, 3 bottom right)" % bare

        # Cycled: the saver stops the program with SIGTERM and says how it ended.
        saver("xscreensaver-command", "-cycle")
        ending = re.compile(r"child pid \d+ \(%s\) (exited|unexpectedly|terminated).*"
                            % re.escape(str(program)))
        ended = wait_for(lambda: ending.search(log_text()), "the saver's log to say how the "
                         "program ended").group(0)
        assert "exited normally with SIGTERM" in ended, ended

        # Deactivated: the saver ends the program it runs, and none is left.
        saver("xscreensaver-command", "-deactivate")

        def running():
            return subprocess.run(["pgrep", "-u", user, "-f", "^%s" % program],
                                  capture_output=True, text=True).stdout.split()
        assert wait_until(lambda: not running()), "still running: %s" % running()
        assert "abnormally" not in log_text()
    except AssertionError as failure:
        raise AssertionError("%s\nthe saver's log:\n%s" % (failure, log_text())) from None
    finally:
        daemon.stop()
