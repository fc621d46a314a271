"""A terminal of a test's own: a tmux server on its own socket with one pane running an
interactive shell, in which a test types commands, keys and signals, and reads back the
characters and colours that the pane shows and its modes (alternate screen, cursor)."""

import re
import shlex
import subprocess

from support import wait_for

_SGR = re.compile(r"\x1b\[([0-9;]*)m")


class Cell:
    """One character cell as the pane shows it: its character, its foreground colour as
    0xRRGGBB (None for the terminal's default) and whether it is bold or faint."""

    __slots__ = ("character", "colour", "bold", "faint")

    def __init__(self, character, colour, bold, faint):
        self.character = character
        self.colour = colour
        self.bold = bold
        self.faint = faint

    @property
    def lit(self):
        return self.character != " "

    @property
    def brightness(self):
        """The sum of its colour's channels, halved for faint cells: a head near white in the
        colour's hue is brighter than the colour itself."""
        level = sum((self.colour >> s) & 0xFF for s in (16, 8, 0)) if self.colour else 0
        return level // 2 if self.faint else level


def palette(index):
    """0xRRGGBB of an entry of the 256-colour palette."""
    if index < 16:
        base = index & 7
        high = 255 if index >= 8 else 205
        return sum(high << s for bit, s in ((1, 16), (2, 8), (4, 0)) if base & bit)
    if index < 232:
        levels = (0, 95, 135, 175, 215, 255)
        index -= 16
        return levels[index // 36] << 16 | levels[index // 6 % 6] << 8 | levels[index % 6]
    grey = 8 + 10 * (index - 232)
    return grey << 16 | grey << 8 | grey


def parse_capture(text, columns):
    """The rows of cells of `capture-pane -e -p` output, each padded to `columns`."""
    rows = []
    colour, bold, faint = None, False, False
    for line in text.split("\n"):
        cells = []
        at = 0
        while at < len(line):
            match = _SGR.match(line, at)
            if match:
                values = [int(v) if v else 0 for v in match.group(1).split(";")]
                k = 0
                while k < len(values):
                    v = values[k]
                    if v == 0:
                        colour, bold, faint = None, False, False
                    elif v == 1:
                        bold = True
                    elif v == 2:
                        faint = True
                    elif v == 22:
                        bold = faint = False
                    elif 30 <= v <= 37:
                        colour = palette(v - 30)
                    elif 90 <= v <= 97:
                        colour = palette(v - 90 + 8)
                    elif v == 39:
                        colour = None
                    elif v in (38, 48):
                        wide = values[k + 1] == 2
                        if v == 38:
                            colour = (values[k + 2] << 16 | values[k + 3] << 8 | values[k + 4]
                                      if wide else palette(values[k + 2]))
                        k += 4 if wide else 2
                    k += 1
                at = match.end()
                continue
            if line[at] == "\x1b":  # another code: not a cell
                end = re.compile(r"\x1b\[[0-9;?]*[A-Za-z]").match(line, at)
                at = end.end() if end else at + 1
                continue
            # Bold in the first eight colours shows the bright ones.
            shown = colour
            if bold and colour is not None and colour in [palette(i) for i in range(8)]:
                shown = palette([palette(i) for i in range(8)].index(colour) + 8)
            cells.append(Cell(line[at], shown, bold, faint))
            at += 1
        cells += [Cell(" ", None, False, False)] * (columns - len(cells))
        rows.append(cells[:columns])
    return rows


class TmuxTerminal:
    def __init__(self, socket, width, height, env):
        self.socket = str(socket)
        self.width = width
        self.height = height
        self.runs = 0
        self.tmux(["new-session", "-d", "-x", str(width), "-y", str(height),
                   "bash --norc --noprofile -i"], env=env)
        self.tmux(["set-option", "-g", "remain-on-exit", "on"])
        wait_for(lambda: self.text().strip(), "the shell's prompt")

    def tmux(self, args, env=None):
        return subprocess.run(["tmux", "-S", self.socket, "-f", "/dev/null", *args], env=env,
                              check=True, capture_output=True, text=True).stdout

    def stop(self):
        subprocess.run(["tmux", "-S", self.socket, "kill-server"], capture_output=True)

    def type(self, command):
        """Types a command line and Return into the shell."""
        self.tmux(["send-keys", "-l", command])
        self.tmux(["send-keys", "Enter"])

    def keys(self, *names):
        self.tmux(["send-keys", *names])

    def run(self, program, *args, env=None, status=True):
        """Starts `program args` in the shell's foreground, and with `status` its exit status
        written after it for exit_status."""
        settings = " ".join("%s=%s" % (k, shlex.quote(v)) for k, v in (env or {}).items())
        line = " ".join(shlex.quote(str(a)) for a in (program, *args))
        self.type("clear; %s%s%s" % ("env " + settings + " " if settings else "", line,
                                     self.status_line() if status else ""))

    def status_line(self):
        """What a command line ends with to write the status of what it ran for exit_status."""
        self.runs += 1
        return "; echo EXIT$((%d))=$?" % self.runs

    def exit_status(self):
        found = wait_for(lambda: re.search(r"^EXIT%d=(\d+)" % self.runs, self.text(), re.M),
                         "the program's exit status")
        return int(found.group(1))

    def modes(self):
        """(alternate screen on, cursor shown)."""
        alternate, cursor = self.tmux(["display", "-p", "#{alternate_on} #{cursor_flag}"]).split()
        return alternate == "1", cursor == "1"

    def wait_modes(self, alternate, cursor, what):
        wait_for(lambda: self.modes() == (alternate, cursor), what)

    def pid_of(self, name):
        shell = self.tmux(["display", "-p", "#{pane_pid}"]).strip()
        found = wait_for(lambda: subprocess.run(["pgrep", "-P", shell, "-x", name],
                                                capture_output=True, text=True).stdout.split(),
                         "the process %s in the pane" % name)
        return int(found[0])

    def text(self):
        return self.tmux(["capture-pane", "-p"])

    def cells(self):
        """The pane's rows of Cells, at the pane's size now."""
        size = self.tmux(["display", "-p", "#{pane_width} #{pane_height}"]).split()
        return parse_capture(self.tmux(["capture-pane", "-e", "-p"]), int(size[0]))[:int(size[1])]

    def resize(self, width, height):
        self.tmux(["resize-window", "-x", str(width), "-y", str(height)])
        self.width, self.height = width, height
