"""The pieces the end-to-end tests stand on: waiting for a condition, an X server of a test's
own (Xvfb, optionally with the openbox window manager), its windows, screenshots, keys and
the pointer, and a program run in the background. conftest.py makes fixtures of them."""

import os
import pathlib
import select
import signal
import subprocess
import time

from PIL import Image, ImageChops, ImageStat
from Xlib import X, XK, Xatom
from Xlib import display as xdisplay
from Xlib import error as xerror

ROOT = pathlib.Path(__file__).resolve().parents[2]
ASSETS = ROOT / "assets"

# How long a wait for something that is expected to come may last. Generous, so that a
# machine busy with other work (a load average of 40) only makes the tests slower: a wait
# ends as soon as its condition holds.
PATIENCE = 60.0


class Timeout(AssertionError):
    """A condition that did not come to hold in time; the message names it."""


def load_average():
    return "load average %.1f %.1f %.1f" % os.getloadavg()


def wait_until(condition, timeout=PATIENCE, interval=0.05):
    """Calls condition() until it gives a true value, which is returned; None when the time
    is up first. The condition is called at least once."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            return None
        time.sleep(interval)


def wait_for(condition, what, timeout=PATIENCE):
    """wait_until(condition), raising Timeout with `what` when the condition never held."""
    value = wait_until(condition, timeout)
    if not value:
        raise Timeout("waited %g s for %s (%s)" % (timeout, what, load_average()))
    return value


def holds_for(condition, seconds, interval=0.05):
    """True when condition() holds every time it is asked for `seconds`: for what must stay
    so, where there is no event to wait for."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if not condition():
            return False
        time.sleep(interval)
    return True


def _default_stop_signals():
    """The signals a test sends take their default meaning in the program under test, even when
    the test command itself was started with them ignored (under nohup, or as a background job
    of a shell without job control): a program leaves an ignored signal ignored."""
    for number in (signal.SIGHUP, signal.SIGINT, signal.SIGTERM, signal.SIGQUIT):
        signal.signal(number, signal.SIG_DFL)


class Program:
    """A program started in the background, its standard output and error kept in files."""

    def __init__(self, args, cwd, env, logs, name):
        self.args = [str(a) for a in args]
        self.name = name
        self.out_path = os.path.join(logs, name + ".out")
        self.err_path = os.path.join(logs, name + ".err")
        with open(self.out_path, "wb") as out, open(self.err_path, "wb") as err:
            self.process = subprocess.Popen(self.args, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                                            stdout=out, stderr=err,
                                            preexec_fn=_default_stop_signals)
        self.pid = self.process.pid

    @property
    def stdout(self):
        with open(self.out_path, errors="replace") as f:
            return f.read()

    @property
    def stderr(self):
        with open(self.err_path, errors="replace") as f:
            return f.read()

    def running(self):
        return self.process.poll() is None

    def wait(self, timeout=PATIENCE):
        """Waits for the end and gives the exit code (minus the signal for one that ended
        it); a program still running after `timeout` s is killed and the test fails."""
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.kill()
            raise Timeout("%s did not end within %g s (%s)" % (self.name, timeout,
                                                                load_average())) from None

    def stop(self, sig=signal.SIGTERM, timeout=PATIENCE):
        """Sends the signal and gives the exit code, as wait() does."""
        if self.running():
            self.process.send_signal(sig)
        return self.wait(timeout)

    def kill(self):
        if self.running():
            self.process.kill()
        self.process.wait()

    def describe(self):
        """The command, how it ended and what it wrote, for a failed test's report."""
        code = self.process.poll()
        lines = ["$ " + " ".join(self.args),
                 "(still running)" if code is None else "exit code %d" % code]
        for label, text in (("stdout", self.stdout), ("stderr", self.stderr)):
            if text:
                lines.append("--- %s ---\n%s" % (label, text.rstrip()))
        return "\n".join(lines)


def _x_server_candidates():
    """ZOLT_X_DISPLAYS, when set, lists the display numbers a server may take; else Xvfb
    picks a free one itself."""
    listed = os.environ.get("ZOLT_X_DISPLAYS", "").split()
    return [":" + n for n in listed] or [None]


class XServer:
    """An Xvfb server with one screen of width x height at depth bits, and, unless
    window_manager is false, openbox managing it. display is a python-xlib connection to
    it; env() the environment for programs that are to use it."""

    def __init__(self, width, height, depth=24, window_manager=True, logs="/tmp", tcp=False):
        self.width, self.height, self.depth = width, height, depth
        self.logs = logs
        self.tcp = tcp
        self.server = self.window_manager = None
        self._display = None
        try:
            self._start_server()
            if window_manager:
                self._start_window_manager()
        except BaseException:
            self.stop()
            raise

    def _start_server(self):
        screen = "%dx%dx%d" % (self.width, self.height, self.depth)
        failures = []
        for name in _x_server_candidates():
            log = os.path.join(self.logs, "Xvfb-%s-%d.log" % (screen, time.monotonic_ns()))
            ready, written = os.pipe()
            with open(log, "wb") as err:
                process = subprocess.Popen(
                    ["Xvfb"] + ([name] if name else []) +
                    ["-displayfd", str(written), "-screen", "0", screen,
                     "-listen" if self.tcp else "-nolisten", "tcp"],
                    pass_fds=(written,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                    stderr=err)
            os.close(written)
            number = self._read_display_number(ready, process)
            os.close(ready)
            if number is not None:
                self.server = process
                self.name = ":" + number
                self._paint_root_black()
                return
            process.kill()
            process.wait()
            with open(log, errors="replace") as f:
                failures.append("%s: %s" % (name or "any display", f.read().strip()[-600:]))
        raise RuntimeError("Xvfb did not start a %s screen: %s" % (screen, "; ".join(failures)))

    def _paint_root_black(self):
        """Gives the root window a black background: what a window that went left on the
        screen is painted over, so that no later test takes it for its own program's."""
        self.root.change_attributes(background_pixel=self.display.screen().black_pixel)
        self.root.clear_area()
        self.display.sync()

    @staticmethod
    def _read_display_number(ready, process):
        """Xvfb writes its display number to the pipe once it takes connections; it closes
        the pipe without one when it fails (display taken). Waits as long as it lives."""
        text = b""
        deadline = time.monotonic() + 2 * PATIENCE
        while time.monotonic() < deadline:
            readable, _, _ = select.select([ready], [], [], 0.5)
            if readable:
                chunk = os.read(ready, 64)
                if not chunk:
                    break
                text += chunk
                if text.endswith(b"\n"):
                    return text.decode().strip()
            elif process.poll() is not None:
                break
        if process.poll() is None:
            raise Timeout("Xvfb gave no display number within %g s (%s)"
                          % (2 * PATIENCE, load_average()))
        return None

    def _start_window_manager(self):
        log = os.path.join(self.logs, "openbox-%s.log" % self.name.lstrip(":"))
        with open(log, "wb") as err:
            self.window_manager = subprocess.Popen(["openbox"], env=self.env(),
                                                   stdin=subprocess.DEVNULL,
                                                   stdout=subprocess.DEVNULL, stderr=err)

        def managing():
            if self.window_manager.poll() is not None:
                with open(log, errors="replace") as f:
                    raise RuntimeError("openbox ended with %d on %s: %s" % (
                        self.window_manager.returncode, self.name, f.read().strip()[-600:]))
            return self.window_manager_name() is not None

        wait_for(managing, "openbox to take %s" % self.name, 2 * PATIENCE)
        # The check window is there before openbox has finished starting, and a window
        # mapped in that time is never shown: wait until a window of this test's own is.
        wait_for(self._window_shown, "openbox to show a window on %s" % self.name,
                 2 * PATIENCE)

    def _window_shown(self):
        """Maps a window of its own and waits up to 5 s for the window manager to show it;
        true when it did. The window goes again either way."""
        probe = self.root.create_window(0, 0, 16, 16, 0, self.display.screen().root_depth)
        probe.map()
        self.display.sync()
        try:
            return wait_until(lambda: self.viewable(probe), 5)
        finally:
            probe.destroy()
            self.display.sync()

    def window_manager_name(self):
        """The name the running window manager gives itself, None while there is none (its
        check window, as the desktop standard has it, is what says one runs)."""
        check = self.property(self.root, "_NET_SUPPORTING_WM_CHECK", Xatom.WINDOW)
        if not check:
            return None
        window = self.display.create_resource_object("window", check[0])
        try:
            if self.property(window, "_NET_SUPPORTING_WM_CHECK", Xatom.WINDOW) != check:
                return None
            return self.text_property(window, "_NET_WM_NAME") or "?"
        except xerror.BadWindow:
            return None

    def env(self, **extra):
        """This process's environment, with DISPLAY naming this server and the extra
        variables set (None removes one)."""
        env = dict(os.environ, DISPLAY=self.name)
        for key, value in extra.items():
            if value is None:
                env.pop(key, None)
            else:
                env[key] = str(value)
        return env

    @property
    def display(self):
        if self._display is None:
            self._display = xdisplay.Display(self.name)
            # python-xlib gives a new window the id of the window destroyed last; a window
            # manager still busy with that window would take the new one for it (and give it
            # the old one's size). Ids are many: none is given twice.
            self._display.display.free_resource_id = lambda resource_id: None
        return self._display

    @property
    def root(self):
        return self.display.screen().root

    def stop(self):
        """Ends the window manager and the server; what was connected to it loses it."""
        if self._display is not None:
            try:
                self._display.close()
            except Exception:
                pass
            self._display = None
        for process in (self.window_manager, self.server):
            if process is not None and process.poll() is None:
                process.terminate()
                try:
                    process.wait(PATIENCE)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.window_manager = self.server = None

    # Properties and windows.

    def atom(self, name):
        return self.display.intern_atom(name)

    def property(self, window, name, kind=X.AnyPropertyType):
        """The value of a window's property as a list (or bytes for text), None when unset."""
        reply = window.get_full_property(self.atom(name), kind)
        return None if reply is None else list(reply.value) if reply.format == 32 else reply.value

    def text_property(self, window, name):
        value = self.property(window, name)
        if value is None:
            return None
        return value.decode("utf-8", "replace") if isinstance(value, bytes) else str(value)

    def window(self, window_id):
        return self.display.create_resource_object("window", int(window_id))

    def title(self, window):
        """The window's title: its UTF-8 name, or else its plain one."""
        try:
            return self.text_property(window, "_NET_WM_NAME") or self.text_property(
                window, "WM_NAME")
        except xerror.BadWindow:
            return None

    def all_windows(self, top=None):
        """Every window below `top` (the root when not given), parents before children."""
        found = []
        pending = [top or self.root]
        while pending:
            window = pending.pop(0)
            try:
                children = window.query_tree().children
            except xerror.BadWindow:
                continue
            found.extend(children)
            pending.extend(children)
        return found

    def windows_titled(self, title, top=None):
        return [w for w in self.all_windows(top) if self.title(w) == title]

    def wait_for_window(self, title, viewable=True, timeout=PATIENCE):
        """The first window with exactly this title (and mapped and viewable, unless told
        otherwise), once it is there."""
        def found():
            for window in self.windows_titled(title):
                if not viewable or self.viewable(window):
                    return window
            return None
        return wait_for(found, "a window titled %r on %s" % (title, self.name), timeout)

    def dismiss(self, title, key="Return"):
        """Presses the key in the window with this title (a message box) until the window is
        gone: a key that arrives before the box takes input is lost."""
        box = self.wait_for_window(title)
        for _ in range(20):
            try:
                self.focus(box, timeout=2)
            except Timeout:
                pass  # gone already, or not yet taking the keyboard
            self.key(key)
            if wait_until(lambda: not self.windows_titled(title), 0.5):
                return
        raise Timeout("the window %r stayed after %s was pressed 20 times" % (title, key))

    def viewable(self, window):
        try:
            return window.get_attributes().map_state == X.IsViewable
        except xerror.BadWindow:
            return False

    def geometry(self, window):
        """(width, height, x, y) of the window, x and y its place on the screen."""
        geometry = window.get_geometry()
        place = self.root.translate_coords(window, 0, 0)
        return geometry.width, geometry.height, place.x, place.y

    def size_is(self, window, width, height):
        return self.geometry(window)[:2] == (width, height)

    def wants_exposures(self, window):
        """True when some client asks for the window's exposures."""
        try:
            return bool(window.get_attributes().all_event_masks & X.ExposureMask)
        except xerror.BadWindow:
            return False

    def wait_for_window_taken(self, program, window, timeout=PATIENCE):
        """Waits until the program has taken the window of another program to draw in (it
        asks for the window's exposures when it takes it, which xmessage does not for its
        own top-level window), or has ended. The screen need not show the program's
        drawing: the other program's child windows may cover all of it."""
        wait_for(lambda: not program.running() or self.wants_exposures(window),
                 "%s to take window 0x%x" % (program.name, window.id), timeout)

    def stacking(self):
        """The managed windows' ids, bottom to top."""
        return self.property(self.root, "_NET_CLIENT_LIST_STACKING", Xatom.WINDOW) or []

    def close_window(self, window):
        """Asks the window manager to close the window, as its close button does."""
        self._client_message(window, "_NET_CLOSE_WINDOW", [X.CurrentTime, 2, 0, 0, 0])

    def _client_message(self, window, name, data):
        from Xlib.protocol import event
        message = event.ClientMessage(window=window, client_type=self.atom(name),
                                      data=(32, data))
        self.root.send_event(message, event_mask=X.SubstructureRedirectMask |
                             X.SubstructureNotifyMask)
        self.display.flush()

    def resize(self, window, width, height):
        window.configure(width=width, height=height)
        self.display.sync()

    def create_window(self, x, y, width, height):
        """A plain mapped top-level window of this test's own (a screensaver's preview)."""
        screen = self.display.screen()
        window = self.root.create_window(x, y, width, height, 0, screen.root_depth,
                                         background_pixel=screen.black_pixel)
        window.map()
        self.display.sync()
        return window

    # Keys and the pointer, through XTEST as a user's keyboard and mouse would give them.

    _modifiers = {"alt": "Alt_L", "ctrl": "Control_L", "shift": "Shift_L", "super": "Super_L"}

    def keycode(self, name):
        keysym = XK.string_to_keysym(self._modifiers.get(name.lower(), name))
        if keysym == X.NoSymbol:
            raise ValueError("no key called %r" % name)
        return self.display.keysym_to_keycode(keysym)

    def key_down(self, *names):
        """Presses the keys in order, in one batch (so that they arrive together)."""
        for name in names:
            self.display.xtest_fake_input(X.KeyPress, self.keycode(name))
        self.display.sync()

    def key_up(self, *names):
        for name in names:
            self.display.xtest_fake_input(X.KeyRelease, self.keycode(name))
        self.display.sync()

    def key(self, combination):
        """Taps a key or a combination such as "alt+Return": down in order, up in reverse."""
        names = combination.split("+")
        self.key_down(*names)
        self.key_up(*reversed(names))

    def focus(self, window, timeout=PATIENCE):
        """Gives the window the keyboard and waits until it has it."""
        def focused():
            window.set_input_focus(X.RevertToParent, X.CurrentTime)
            self.display.sync()
            return self.display.get_input_focus().focus == window
        wait_for(focused, "the keyboard's focus on window 0x%x" % window.id, timeout)

    def move_pointer(self, x, y):
        self.display.xtest_fake_input(X.MotionNotify, x=x, y=y)
        self.display.sync()

    def click(self, button=1):
        self.display.xtest_fake_input(X.ButtonPress, button)
        self.display.xtest_fake_input(X.ButtonRelease, button)
        self.display.sync()

    def pointer_pixels(self):
        """How many pixels of the pointer's current image are not transparent."""
        if not hasattr(self, "_xfixes"):
            self._xfixes = self.display.xfixes_query_version()
        image = self.display.xfixes_get_cursor_image(self.root)
        return sum(1 for argb in image.cursor_image if argb >> 24)

    # Screenshots.

    def shot(self, area=None):
        """A screenshot of the screen, or of the area (width, height, x, y), as a PIL image
        of mode RGB (its tobytes() is the RGB array, row by row)."""
        width, height, x, y = area or (self.width, self.height, 0, 0)
        reply = self.root.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
        if self.depth in (15, 16):
            return _rgb_from_16_bits(reply.data, width, height, self.depth)
        return Image.frombytes("RGB", (width, height), reply.data, "raw", "BGRX")

    def wait_for_glyphs(self, channel="G", area=None, timeout=PATIENCE):
        """Screenshots until one shows glyphs in the channel (see shows_glyphs); gives it."""
        last = []

        def shown():
            picture = self.shot(area)
            last[:] = [picture]
            return picture if shows_glyphs(picture, channel) else None
        picture = wait_until(shown, timeout)
        if picture is None:
            raise Timeout("waited %g s for glyphs in %s on %s: the last screenshot had %s (%s)"
                          % (timeout, channel, self.name, describe_means(last[0]),
                             load_average()))
        return picture

    def wait_for_frames(self, channel="G", area=None, count=2, timeout=PATIENCE):
        """Screenshots until `count` different ones in a row show glyphs in the channel: a
        program that draws frame after frame, past what a window shows before its first
        frame (the screen's old pixels, or black while it is made full screen). Gives the
        last."""
        picture = self.wait_for_glyphs(channel, area, timeout)
        for _ in range(count - 1):
            earlier = picture
            picture = wait_for(lambda: _new_glyphs(earlier, self.shot(area), channel),
                               "another frame of glyphs in %s on %s" % (channel, self.name),
                               timeout)
        return picture

    def wait_for_new_frames(self, program, before, count=2, timeout=PATIENCE):
        """Waits until the screen has changed `count` times since the picture `before`, or
        the program has ended: it draws frame after frame."""
        for _ in range(count):
            before = wait_for(lambda: not program.running() or _differs(before, self.shot()),
                              "a new frame of %s on %s" % (program.name, self.name), timeout)
            if before is True:
                return

    def wait_for_steady(self, area=None, timeout=PATIENCE):
        """Screenshots until two in a row are the same, and gives that one: a whole frame,
        not one that a program is still writing part by part."""
        shots = [self.shot(area)]

        def steady():
            shots.append(self.shot(area))
            return shots[-1] if not _differs(shots[-2], shots[-1]) else None
        return wait_for(steady, "the screen of %s to hold still" % self.name, timeout)

    def wait_for_change(self, before, area=None, timeout=PATIENCE):
        """Screenshots until one differs from the picture `before` (a new frame); gives it."""
        return wait_for(lambda: _differs(before, self.shot(area)),
                        "a new frame on %s" % self.name, timeout)


def _differs(before, after):
    return after if ImageChops.difference(before, after).getbbox() else None


def pixels_differing(first, second, threshold):
    """How many pixels of the two pictures differ by more than `threshold` (0 to 255) in
    some channel."""
    red, green, blue = ImageChops.difference(first, second).split()
    largest = ImageChops.lighter(red, ImageChops.lighter(green, blue))
    return largest.point(lambda v: 255 if v > threshold else 0).histogram()[255]


def _new_glyphs(before, after, channel):
    return after if shows_glyphs(after, channel) and _differs(before, after) else None


_expand5 = [v * 255 // 31 for v in range(32)]
_expand6 = [v * 255 // 63 for v in range(64)]


def _rgb_from_16_bits(data, width, height, depth):
    """Two-byte pixels: 5-6-5 at depth 16, 5-5-5 at depth 15."""
    if depth == 16:
        table = [bytes((_expand5[p >> 11], _expand6[(p >> 5) & 63], _expand5[p & 31]))
                 for p in range(65536)]
    else:
        table = [bytes((_expand5[(p >> 10) & 31], _expand5[(p >> 5) & 31], _expand5[p & 31]))
                 for p in range(65536)]
    pixels = memoryview(data).cast("H")
    return Image.frombytes("RGB", (width, height), b"".join(table[p] for p in pixels))


def channel_means(picture):
    """The means of the red, green and blue channels, each 0 to 1."""
    return [m / 255 for m in ImageStat.Stat(picture).mean]


def describe_means(picture):
    return "red %.4f, green %.4f, blue %.4f" % tuple(channel_means(picture))


def shows_glyphs(picture, channel):
    """The one judgement of colour: true when the picture shows glyphs mostly in the channel
    ("R", "G" or "B"): that channel's mean above 2 % and above one and a half times each of
    the others' (the brightest glyphs are nearly white). With "any", glyphs of any colour:
    the brightest channel's mean above 2 %."""
    means = channel_means(picture)
    if channel == "any":
        return max(means) > 0.02
    main = means["RGB".index(channel)]
    others = [m for i, m in enumerate(means) if i != "RGB".index(channel)]
    return main > 0.02 and all(main > 1.5 * other for other in others)
