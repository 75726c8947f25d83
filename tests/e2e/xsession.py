"""A private X server with a window manager, and a person's hands on it.

Everything goes through real X input (xdotool): the program under test cannot
tell these sessions from a user at a keyboard. Waits poll for windows and
files instead of sleeping, so a loaded machine only makes a session slower.
"""

import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# Exit status that CTest reports as "skipped".
SKIP = 77

# xclip reads an error box's message from the selection a triple click makes.
REQUIRED_TOOLS = ("Xvfb", "xdotool", "openbox", "xclip")

# What the X selection holds before a triple click selects a text.
SELECTION_MARKER = "(selrect-e2e: nothing selected yet)"

STEP_TIMEOUT = 25

# The UTF-8 locale every helper runs in, whatever the caller's: xdotool
# decodes the typed text with the C library.
TOOL_ENV_LOCALE = "C.UTF-8"


class SessionError(Exception):
    """A step of a session did not give what a user would have seen."""


def missing_tools():
    return [tool for tool in REQUIRED_TOOLS if shutil.which(tool) is None]


def wait_until(what, probe, timeout, interval=0.05):
    """Returns the first true result of probe(), polling until timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() >= deadline:
            raise SessionError(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(interval)


class XServer:
    """Xvfb on a display number it picks itself, plus openbox.

    -displayfd lets the server choose a free display atomically, so sessions
    may run side by side without the display race of a lock-file search.
    """

    def __init__(self, workdir, screen="1280x1024x24"):
        self.workdir = workdir
        self.screen = screen
        self.display = None
        self._xvfb = None
        self._wm = None
        self._logs = []

    def __enter__(self):
        try:
            self._start_xvfb()
            self._bind_degree_key()
            self._start_window_manager()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()

    def env(self, **extra):
        env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": os.environ.get("HOME", self.workdir),
            "DISPLAY": self.display,
            "LC_ALL": TOOL_ENV_LOCALE,
        }
        env.update(extra)
        return env

    def run(self, *args, check=True, timeout=30):
        result = subprocess.run(args, env=self.env(), capture_output=True, encoding="utf-8",
                                errors="replace", timeout=timeout)
        if check and result.returncode != 0:
            raise SessionError(f"{' '.join(args)} failed ({result.returncode}): "
                               f"{result.stderr.strip()}")
        return result

    def _start_xvfb(self):
        read_end, write_end = os.pipe()
        log = self._log("xvfb.log")
        self._xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen,
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=log, stderr=log, start_new_session=True)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 30
        while not number.endswith(b"\n"):
            remaining = deadline - time.monotonic()
            ready, _, _ = select.select([read_end], [], [], max(remaining, 0))
            if not ready:
                os.close(read_end)
                raise SessionError("Xvfb did not report its display within 30 s")
            chunk = os.read(read_end, 16)
            if not chunk:
                os.close(read_end)
                raise SessionError("Xvfb exited before it reported a display; see xvfb.log")
            number += chunk
        os.close(read_end)
        self.display = ":" + number.decode().strip()

    def _bind_degree_key(self):
        """Gives the degree sign a key of its own.

        Without one, xdotool binds a spare key for each "°" and unbinds it at
        once; a client that reads the key map after the unbinding (which a busy
        machine makes likely) receives a key without a character.
        """
        if shutil.which("xkbcomp") is None:
            return
        dumped = self.run("xkbcomp", "-xkb", self.display, "-", check=False)
        if dumped.returncode != 0 or "degree" in dumped.stdout:
            return
        keycodes = {}
        in_keycodes = False
        for line in dumped.stdout.splitlines():
            if line.startswith("xkb_keycodes"):
                in_keycodes = True
            elif line.startswith("};"):
                in_keycodes = False
            match = in_keycodes and re.match(r"\s*<([^>]+)>\s*=\s*(\d+);", line)
            if match:
                keycodes[match.group(1)] = int(match.group(2))
        used = set(re.findall(r"^\s*key\s+<([^>]+)>", dumped.stdout, re.MULTILINE))
        spare = sorted((code, name) for name, code in keycodes.items() if name not in used)
        if not spare:
            return
        out = []
        for line in dumped.stdout.splitlines(keepends=True):
            out.append(line)
            if line.startswith("xkb_symbols "):
                out.append(f"    key <{spare[-1][1]}> {{ [ degree ] }};\n")
        path = os.path.join(self.workdir, "keymap.xkb")
        with open(path, "w", encoding="utf-8") as file:
            file.writelines(out)
        self.run("xkbcomp", "-w", "0", path, self.display, check=False)

    def _start_window_manager(self):
        ready = os.path.join(self.workdir, "wm-ready")
        log = self._log("openbox.log")
        # openbox runs the startup command once it manages the screen.
        self._wm = subprocess.Popen(
            ["openbox", "--sm-disable", "--startup", f"touch {ready}"],
            env=self.env(), stdout=log, stderr=log, start_new_session=True)
        wait_until("the window manager", lambda: os.path.exists(ready) or self._wm.poll() is not None,
                   timeout=30)
        if self._wm.poll() is not None:
            raise SessionError("openbox exited at start; see openbox.log")

    def _log(self, name):
        log = open(os.path.join(self.workdir, name), "wb")
        self._logs.append(log)
        return log

    def stop(self):
        for process in (self._wm, self._xvfb):
            if process and process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        for log in self._logs:
            log.close()

    # --- windows -----------------------------------------------------------

    def windows(self, title):
        """Visible windows whose whole title is `title`."""
        pattern = "^" + "".join("\\" + c if c in ".^$*+?()[]{}|\\" else c for c in title) + "$"
        result = self.run("xdotool", "search", "--onlyvisible", "--name", pattern, check=False)
        return [line for line in result.stdout.split() if line]

    def windows_named(self, title):
        """Visible windows whose whole title, read as UTF-8, is `title`.

        Slower than windows(), which matches the window's legacy name: Wine
        writes that one in its ANSI code page, and with "?" for every letter
        the code page lacks.
        """
        result = self.run("xdotool", "search", "--onlyvisible", "--name", "", check=False)
        found = []
        for window in result.stdout.split():
            name = self.run("xdotool", "getwindowname", window, check=False)
            if name.returncode == 0 and name.stdout.rstrip("\n") == title:
                found.append(window)
        return found

    def active_window(self):
        result = self.run("xdotool", "getactivewindow", check=False)
        return result.stdout.strip() if result.returncode == 0 else None

    def origin(self, window):
        """The window's client area origin on the screen, as xdotool sees it."""
        result = self.run("xdotool", "getwindowgeometry", "--shell", window, check=False)
        values = dict(line.split("=", 1) for line in result.stdout.split() if "=" in line)
        return values.get("X"), values.get("Y"), values.get("WIDTH"), values.get("HEIGHT")

    def screenshot(self, path):
        if shutil.which("import"):
            self.run("import", "-display", self.display, "-window", "root", path, check=False)
            return path
        # Without ImageMagick, a reader of our own that needs only Xlib.
        reader = os.path.join(os.path.dirname(os.path.abspath(__file__)), "screenshot.py")
        result = self.run(sys.executable, reader, self.display, path, check=False, timeout=60)
        return path if result.returncode == 0 else None

    # --- hands ---------------------------------------------------------------

    def click(self, window, x, y, count=1):
        self.run("xdotool", "mousemove", "--window", window, str(x), str(y),
                 "click", "--repeat", str(count), "--delay", "80", "1")

    def key(self, *keys):
        self.run("xdotool", "key", "--delay", "30", *keys)

    def type(self, text):
        self.run("xdotool", "type", "--delay", "40", "--", text)

    def select_and_read(self, window, x, y, timeout=10):
        """Triple-clicks at (x, y) in the window; returns the text this selects.

        Before the click the selection is a marker of our own, so the text read
        afterwards is the one the click selected, never an earlier one, however
        late the program gets to the click. "" when nothing was selected.
        """
        marker = subprocess.Popen(["xclip", "-quiet", "-selection", "primary", "-i"],
                                  env=self.env(), stdin=subprocess.PIPE,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            marker.stdin.write(SELECTION_MARKER.encode())
            marker.stdin.close()
            wait_until("xclip to hold the selection",
                       lambda: self._primary() == SELECTION_MARKER, STEP_TIMEOUT)
            self.click(window, x, y, count=3)
            try:
                return wait_until("a selection", lambda: self._changed_primary(), timeout)[1]
            except SessionError:
                return ""
        finally:
            if marker.poll() is None:
                marker.kill()
            marker.wait()

    def paste(self, text):
        """Puts the text on the clipboard, as copying it elsewhere would, and presses Ctrl+V.

        Returns the clipboard's owner, which serves the text until it is
        stopped: the program may ask for it late.
        """
        owner = self._own_selection("clipboard", text)
        self.key("ctrl+v")
        return owner

    def copy_and_read(self, timeout=10):
        """Presses Ctrl+C; returns the text it puts on the clipboard, "" when none."""
        owner = self._own_selection("clipboard", SELECTION_MARKER)
        try:
            self.key("ctrl+c")
            try:
                return wait_until("the clipboard to change",
                                  lambda: self._changed_selection("clipboard"), timeout)[1]
            except SessionError:
                return ""
        finally:
            stop_owner(owner)

    def copy_by(self, action, timeout=10):
        """Runs `action` (a key or click that copies); returns the text it put
        on the clipboard."""
        owner = self._own_selection("clipboard", SELECTION_MARKER)
        try:
            action()
            return wait_until("the clipboard to change",
                              lambda: self._changed_selection("clipboard"), timeout)[1]
        finally:
            stop_owner(owner)

    def _own_selection(self, selection, text):
        owner = subprocess.Popen(["xclip", "-quiet", "-selection", selection, "-i"],
                                 env=self.env(), stdin=subprocess.PIPE,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            owner.stdin.write(text.encode())
            owner.stdin.close()
            wait_until(f"xclip to hold the {selection}",
                       lambda: self._selection(selection) == text, STEP_TIMEOUT)
        except BaseException:
            stop_owner(owner)
            raise
        return owner

    def _selection(self, selection):
        result = self.run("xclip", "-o", "-selection", selection, check=False, timeout=10)
        return result.stdout if result.returncode == 0 else None

    def _changed_selection(self, selection):
        text = self._selection(selection)
        return (True, text) if text is not None and text != SELECTION_MARKER else None

    def _primary(self):
        result = self.run("xclip", "-o", "-selection", "primary", check=False, timeout=10)
        return result.stdout if result.returncode == 0 else None

    def _changed_primary(self):
        text = self._primary()
        return (True, text) if text is not None and text != SELECTION_MARKER else None


def stop_owner(owner):
    if owner.poll() is None:
        owner.kill()
    owner.wait()


def make_workdir(parent, name):
    os.makedirs(parent, exist_ok=True)
    return tempfile.mkdtemp(prefix=f"{name}.", dir=parent)
