#!/usr/bin/env python3
"""End-to-end sessions of the window program under a real X server.

Each session starts its own Xvfb with openbox, starts the built selrect in it
and uses it as a person would: clicks fields at their places in the window,
types, presses Tab and the buttons, types a path into the save dialog and
closes error boxes with Enter. It then checks what the person ends up with:
the saved KML file, byte for byte, and the error boxes that must appear.

    selrect_e2e.py --selrect PATH --corners PATH [--work DIR] SESSION...

SESSION is one of the names listed by --list, or "all". Exit status 0 when
every session passed, 1 when one failed, 77 when the X tools are missing.

The wine sessions (wine-ru, wine-en, or both as "wine") run the Windows build
under Wine beside the Linux build and compare the files they save:

    selrect_e2e.py --wine-selrect selrect.exe --selrect PATH --corners PATH wine

They take WINEPATH and QT_PLUGIN_PATH from the environment (scripts/wine-lib.sh
sets them), and exit 77 when Wine is missing.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

# The helpers sit beside this file; no bytecode is left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import kml_expect  # noqa: E402
from crs_dialog import session_crs_dialog  # noqa: E402
from save_interrupt import session_interrupted_save  # noqa: E402
from wine import Wine, find_loader, windows_path  # noqa: E402
from xsession import (STEP_TIMEOUT, SKIP, SessionError, XServer, make_workdir,  # noqa: E402
                      missing_tools, stop_owner, wait_until)

WINDOW_TITLE = "Расчет координат прямоугольной области"
ERROR_BOX_TITLE = "selrect"  # the program file's name
# Qt's own title of the save dialog, in the session's language.
SAVE_DIALOG_TITLES = {"ru": "Сохранить как"}
SAVE_DIALOG_TITLE = "Save As"
# Windows shows its own save dialog, titled in Wine's language.
WINE_SAVE_DIALOG_TITLES = ("Save As", "Сохранить как")
# Lines of dashes frame the title, the message and the buttons of a message
# box that Ctrl+C copies on Windows.
COPIED_BOX_RULE = "---------------------------"
CLIENT_SIZE = ("464", "444")

# Group boxes' origins in the window's client area; their fields are placed
# relative to them.
GROUP_BOX = {None: (0, 0), "center": (5, 10), "extents": (5, 106), "corners": (5, 230)}

# name: (group box, left, top, width, height), as laid out in the window
CONTROLS = {
    "LatGrad": ("center", 75, 27, 31, 21),
    "LatMin": ("center", 117, 27, 28, 21),
    "LatSec": ("center", 153, 28, 49, 21),
    "CPLat": ("center", 229, 28, 99, 21),
    "DecLat": ("center", 355, 29, 90, 21),
    "LongGrad": ("center", 75, 60, 31, 21),
    "LongMin": ("center", 117, 60, 27, 21),
    "LongSec": ("center", 154, 61, 49, 21),
    "CPLon": ("center", 229, 61, 99, 21),
    "DecLon": ("center", 355, 61, 90, 21),
    "Vert": ("extents", 241, 20, 44, 21),
    "Horiz": ("extents", 241, 45, 44, 21),
    "Calculate": (None, 123, 191, 217, 33),
    "LTLat": ("corners", 68, 48, 121, 21),
    "LTLon": ("corners", 68, 71, 121, 21),
    "LDLat": ("corners", 68, 120, 121, 21),
    "LDLon": ("corners", 68, 143, 121, 21),
    "RTLat": ("corners", 318, 48, 121, 21),
    "RTLon": ("corners", 318, 71, 121, 21),
    "RDLat": ("corners", 318, 120, 121, 21),
    "RDLon": ("corners", 318, 143, 121, 21),
    "SaveKML": (None, 183, 405, 97, 28),
}

# Points inside the error box's message label (right of its icon), in the
# box's client area; a triple click there selects the message.
MESSAGE_POINTS = ((80, 20), (80, 30), (120, 14))

WINDOW_TIMEOUT = 40
# Wine starts its server and services before the program's first window.
WINE_WINDOW_TIMEOUT = 120


def control_center(name):
    box, left, top, width, height = CONTROLS[name]
    x0, y0 = GROUP_BOX[box]
    return x0 + left + width // 2, y0 + top + height // 2


class Program:
    """One run of selrect on the session's display, and the user's actions."""

    def __init__(self, x, program, lang, workdir, log, extra_env=None, client_size=CLIENT_SIZE,
                 wine=None, utf8_names=False):
        self.x = x
        self.client_size = client_size
        self.workdir = workdir
        self.log = log
        self.wine = wine
        self.utf8_names = utf8_names or wine is not None
        self.name = os.path.basename(program)
        if wine:
            self.save_dialog_titles = WINE_SAVE_DIALOG_TITLES
        else:
            self.save_dialog_titles = (SAVE_DIALOG_TITLES.get(lang.split("_")[0],
                                                              SAVE_DIALOG_TITLE),)
        runtime = os.path.join(workdir, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        env = x.env(LANG=lang, XDG_RUNTIME_DIR=runtime, NO_AT_BRIDGE="1", **(extra_env or {}))
        if wine:
            env.update(wine.env())
        else:
            env["QT_QPA_PLATFORM"] = "xcb"
        del env["LC_ALL"]  # the program reads the session's own locale
        self.output = open(os.path.join(workdir, self.name + ".log"), "wb")
        command = wine.command(program) if wine else [program]
        self.process = subprocess.Popen(command, env=env, cwd=workdir, stdout=self.output,
                                        stderr=self.output, start_new_session=True)
        self.window = self._wait_for_window()

    def _wait_for_window(self):
        def probe():
            if self.process.poll() is not None:
                hint = ""
                if self.wine:
                    # Most often a DLL that Windows did not find.
                    hint = (f" (WINEPATH {self.wine.env().get('WINEPATH', 'not set')}; "
                            "scripts/wine-lib.sh sets the folders of Qt's DLLs)")
                raise SessionError(f"{self.name} exited with {self.process.returncode} at start"
                                   f"{hint}; output: {self.program_output()}")
            found = self.find_windows(WINDOW_TITLE)
            return found[0] if found else None

        window = wait_until("the main window", probe,
                            WINE_WINDOW_TIMEOUT if self.wine else WINDOW_TIMEOUT, interval=0.2)
        self._wait_active(window)
        # The window manager may still be framing the window: clicks are
        # placed relative to it, so wait until its place settles.
        previous = None

        def settled():
            nonlocal previous
            current = self.x.origin(window)
            stable = current == previous
            previous = current
            return stable

        wait_until("the window to settle", settled, STEP_TIMEOUT, interval=0.15)
        if previous[2:] != self.client_size:
            raise SessionError(f"client area is {previous[2]}x{previous[3]}, "
                               f"not {'x'.join(self.client_size)}")
        self.log(f"window {window} shown, client area {previous[2]}x{previous[3]} at "
                 f"{previous[0]},{previous[1]}")
        return window

    def _wait_active(self, window):
        try:
            wait_until(f"window {window} to become active",
                       lambda: self.x.active_window() == window, 5)
        except SessionError:
            self.x.run("xdotool", "windowactivate", "--sync", window, check=False)
            wait_until(f"window {window} to become active",
                       lambda: self.x.active_window() == window, STEP_TIMEOUT)

    def program_output(self):
        self.output.flush()
        with open(self.output.name, "rb") as file:
            return file.read().decode("utf-8", "replace").strip()

    def find_windows(self, title):
        """The program's visible windows of that title.

        The legacy name that a quick search matches may not hold the title:
        Wine writes "?" for every letter its ANSI code page lacks, and Qt,
        under a locale the system has not installed, the UTF-8 bytes as
        Latin-1 letters. With utf8_names the UTF-8 name is then read window
        by window.
        """
        found = self.x.windows(title)
        return found or (self.x.windows_named(title) if self.utf8_names else [])

    def fail_on_error_box(self):
        boxes = self.find_windows(ERROR_BOX_TITLE)
        if boxes:
            raise SessionError(f"unexpected error box: {self.read_message(boxes[0])!r}")

    # --- the user's actions ------------------------------------------------------

    def click(self, name):
        x, y = control_center(name)
        self.x.click(self.window, x, y)

    def select_field(self, name):
        """Clicks into a field and selects its whole text.

        Home and Shift+End carry no character, so every field's key filter
        lets them through (Ctrl+A is a character the degree fields refuse).
        """
        self.click(name)
        self.x.key("Home", "shift+End")

    def enter(self, name, text):
        self.select_field(name)
        self.x.type(text)
        self.log(f"typed {text!r} into {name}")

    def replace_selection_by_typing(self, text):
        self.x.key("Home", "shift+End")
        self.x.type(text)

    def tab(self):
        self.x.key("Tab")

    def append_then_drop_old(self, name, text):
        """Types a whole new text into a field behind its old one, then deletes the old one.

        A DMS text field is read after every keystroke; typed over a selection
        its first characters are not yet a DMS text and each would raise an
        error box. Behind the old text every intermediate text still reads as
        the old angle, and the final Delete leaves exactly the new text.
        """
        self.click(name)
        self.x.key("End")
        self.x.type(text)
        self.x.key(*(["Left"] * len(text)), "shift+Home", "Delete")
        self.log(f"typed {text!r} into {name}")

    def read_field(self, name):
        """A field's text as the user sees it: a triple click selects it whole.

        The click moves the focus into the field, as the user's would: a degree
        or minute field reformats on gaining it.
        """
        x, y = control_center(name)
        return self.x.select_and_read(self.window, x, y)

    def press(self, name):
        self.click(name)
        self.log(f"pressed {name}")

    def save_as(self, path):
        """Presses "Сохранить в .kml", types the path into the dialog and presses Enter."""
        self.press("SaveKML")
        self.answer_save_dialog(path)

    def _save_dialogs(self):
        return [window for title in self.save_dialog_titles for window in self.find_windows(title)]

    def answer_save_dialog(self, path, paste=False, wait_closed=True):
        """Types or pastes the path into the save dialog, once it is open, and presses Enter.

        Under Wine the path is written as Windows shows it, on drive Z:.
        Without wait_closed it returns as soon as Enter is pressed, while the
        program may already be saving.
        """

        def dialog():
            self.fail_on_error_box()
            found = self._save_dialogs()
            return found[0] if found else None

        box = wait_until("the save dialog", dialog, STEP_TIMEOUT)
        self._wait_active(box)
        text = windows_path(path) if self.wine else path
        # The name edit has the focus and may hold the last path chosen.
        # Windows' edit may not know Ctrl+A; End and Shift+Home select the
        # whole line in every edit.
        self.x.key(*(("End", "shift+Home") if self.wine else ("ctrl+a",)))
        owner = None
        if paste:
            owner = self.x.paste(text)
        else:
            self.x.type(text)
        try:
            self.x.key("Return")
            if wait_closed:
                wait_until("the save dialog to close", lambda: not self._save_dialogs(),
                           STEP_TIMEOUT)
        finally:
            if owner:
                stop_owner(owner)
        self.log(f"{'pasted' if paste else 'typed'} {text!r} into the save dialog, "
                 f"{'saved' if wait_closed else 'pressed Enter'}")

    def wait_for_file(self, path):
        def probe():
            self.fail_on_error_box()
            return os.path.exists(path)

        wait_until(f"the file {path}", probe, STEP_TIMEOUT)

    def read_message(self, box):
        self._wait_active(box)
        if self.wine:
            return self._copy_message()
        text = ""
        for x, y in MESSAGE_POINTS:
            text = self.x.select_and_read(box, x, y, timeout=5).strip()
            if text:
                break
        return text

    def _copy_message(self):
        """The message of the active message box, copied with Ctrl+C: a Windows
        label sets no X selection that a triple click could read."""
        copied = self.x.copy_and_read().replace("\r\n", "\n")
        parts = [part.strip() for part in copied.split(COPIED_BOX_RULE)]
        parts = [part for part in parts if part]
        # Title, message, buttons.
        return parts[1] if len(parts) == 3 else copied.strip()

    def expect_error_box(self, message):
        """Waits for the error box, checks its message and closes it with Enter."""
        box = wait_until("the error box", lambda: (self.find_windows(ERROR_BOX_TITLE) or [None])[0],
                         STEP_TIMEOUT)
        text = self.read_message(box)
        self.x.key("Return")
        wait_until("the error box to close", lambda: not self.find_windows(ERROR_BOX_TITLE),
                   STEP_TIMEOUT)
        self._wait_active(self.window)
        if text != message:
            raise SessionError(f"error box says {text!r}, expected {message!r}")
        self.log(f"error box {text!r} closed with Enter")

    def close(self):
        """Closes the window as a user does (Alt+F4): the program must end with 0."""
        self.fail_on_error_box()
        self._wait_active(self.window)
        self.x.key("alt+F4")
        try:
            status = self.process.wait(timeout=STEP_TIMEOUT)
        except subprocess.TimeoutExpired:
            raise SessionError("the program did not end after its window was closed")
        if status != 0:
            raise SessionError(f"the program ended with {status}: {self.program_output()}")
        self.log("window closed, program ended with 0")

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.output.close()
        if self.wine and not self.wine.wait_server_end(self.x.env()):
            self.log(f"Wine's server of {self.wine.prefix} still runs")


class Context:
    def __init__(self, args, workdir, log):
        self.args = args
        self.workdir = workdir
        self.log = log
        self.x = None
        self.program = None

    def start(self, lang="C.UTF-8", **options):
        self.stop()
        self.program = Program(self.x, self.args.selrect, lang, self.workdir, self.log, **options)
        return self.program

    def start_wine(self, lang):
        """The Windows build of the window program under Wine."""
        self.stop()
        self.program = Program(self.x, self.args.wine_selrect, lang, self.workdir, self.log,
                               wine=self.args.wine)
        return self.program

    def stop(self):
        if self.program:
            self.program.stop()
            self.program = None

    def path(self, *parts):
        return os.path.join(self.workdir, *parts)

    def corners(self, lat, lon, horizontal, vertical, separator="."):
        return kml_expect.corner_texts(self.args.corners, lat, lon, horizontal, vertical,
                                       separator)

    def check_fields(self, expected):
        """Reads each named field as the user sees it and compares its text."""
        got = {name: self.program.read_field(name) for name in expected}
        wrong = {name: (got[name], text) for name, text in expected.items() if got[name] != text}
        if wrong:
            self.program.fail_on_error_box()
            raise SessionError("fields differ (got, expected): " + ", ".join(
                f"{name} {texts[0]!r} {texts[1]!r}" for name, texts in wrong.items()))
        self.log("fields as expected: " + ", ".join(f"{name} {text!r}"
                                                     for name, text in expected.items()))

    def check_saved(self, path, name, lon_text, lat_text, corners):
        self.program.wait_for_file(path)
        kml_expect.check_kml_file(path, kml_expect.kml_file_bytes(name, lon_text, lat_text,
                                                                  corners))
        self.log(f"{os.path.basename(path)}: bytes and coordinates as expected")


# --- sessions -------------------------------------------------------------------


def session_dms_fields(ctx):
    """Center typed as degree, minute and second fields, moving on with Tab."""
    app = ctx.start()
    app.click("LatGrad")
    for text in ("55", "45", "20.5", "37", "37", "17.75"):
        app.replace_selection_by_typing(text)
        app.tab()
    # The DMS texts join the field texts as typed; the decimal notation follows.
    ctx.check_fields({"CPLat": "N55°45'20.5\"", "CPLon": "E37°37'17.75\"",
                      "DecLat": "55.75569444", "DecLon": "37.62159722"})
    app.enter("Vert", "1000")
    app.enter("Horiz", "500")
    app.press("Calculate")
    corners = ctx.corners("55.75569444", "37.62159722", 500, 1000)
    ctx.check_fields(corners)
    app.save_as(ctx.path("moscow"))
    ctx.check_saved(ctx.path("moscow.kml"), "moscow", "37.62159722", "55.75569444", corners)
    app.close()


def session_dms_text(ctx):
    """Center typed as one DMS text per axis, a southern latitude with its own signs."""
    app = ctx.start()
    app.append_then_drop_old("CPLat", "N-33°-52'-7.68\"")
    app.append_then_drop_old("CPLon", "E151°12'33.48\"")
    ctx.check_fields({"DecLat": "-33.86880000", "DecLon": "151.20930000"})
    app.press("Calculate")
    app.save_as(ctx.path("sydney.kml"))
    ctx.check_saved(ctx.path("sydney.kml"), "sydney", "151.20930000", "-33.86880000",
                    ctx.corners("-33.86880000", "151.20930000", 200, 200))
    app.close()


def session_decimal_comma(ctx):
    """Decimal degrees under a locale whose decimal separator is a comma."""
    app = ctx.start(lang="ru_RU.UTF-8")
    # The start texts carry the comma too, so they are numbers right away.
    ctx.check_fields({"LatSec": "00,00", "CPLon": "E00°00'00,00\"", "DecLat": "00,000000"})
    app.press("Calculate")
    ctx.check_fields(ctx.corners("0", "0", 200, 200, separator=","))
    app.enter("DecLat", "55,7558")
    app.enter("DecLon", "37.6173")  # "." is typed as the comma
    app.enter("Vert", "1500")  # shown grouped, "1 500", after leaving the field
    app.enter("Horiz", "300")
    app.press("Calculate")
    ctx.check_fields({"CPLat": "N55°45'20,88\"", "CPLon": "E37°37'02,28\"",
                      "Vert": "1\u00a0500"})
    corners = ctx.corners("55,7558", "37,6173", 300, 1500, separator=",")
    ctx.check_fields(corners)
    app.save_as(ctx.path("centre"))
    # The file has "." wherever the window shows ",".
    ctx.check_saved(ctx.path("centre.kml"), "centre", "37.6173", "55.7558", corners)
    app.close()


def session_comma_first_keys(ctx):
    """The first keys of a fresh window under a comma locale: D/M/S typed by
    keyboard alone, no error box, then "Расчет" and the save."""
    app = ctx.start(lang="ru_RU.UTF-8")
    for text in ("55", "45", "20,5"):
        app.x.type(text)
        app.x.key("Tab")
    app.fail_on_error_box()
    ctx.check_fields({"CPLat": "N55°45'20,5\"", "DecLat": "55,75569444"})
    app.press("Calculate")
    corners = ctx.corners("55,75569444", "0", 200, 200, separator=",")
    ctx.check_fields(corners)
    app.save_as(ctx.path("first"))
    ctx.check_saved(ctx.path("first.kml"), "first", "00.000000", "55.75569444", corners)
    app.close()


def session_save_dialog_faults(ctx):
    """A typed name holding a double quote, which the dialog would read as a list
    of names and so save another file, is refused; the dialog keeps no settings,
    and a pipe where they would be does not hang it."""
    config = ctx.path("config")
    os.makedirs(config)
    os.mkfifo(os.path.join(config, "QtProject.conf"))
    app = ctx.start(extra_env={"HOME": config, "XDG_CONFIG_HOME": config})
    app.press("Calculate")
    os.makedirs(ctx.path("first"))
    os.makedirs(ctx.path("second"))
    app.save_as(ctx.path("first", "area"))
    app.wait_for_file(ctx.path("first", "area.kml"))
    victim = ctx.path("first", "victim.kml")
    with open(victim, "wb") as file:
        file.write(b"someone else's bytes")
    typed = ctx.path("second", 'report"victim')
    app.press("SaveKML")
    app.answer_save_dialog(typed)
    app.expect_error_box(f"Cannot create file {typed}: a double quote in the name would make "
                         "the dialog save another file.")
    with open(victim, "rb") as file:
        if file.read() != b"someone else's bytes":
            raise SessionError("the quoted name overwrote another file")
    if os.listdir(ctx.path("second")):
        raise SessionError(f"files in the second folder: {os.listdir(ctx.path('second'))}")
    if sorted(os.listdir(config)) != ["QtProject.conf"]:
        raise SessionError(f"the dialog left settings: {sorted(os.listdir(config))}")
    app.log("quoted name refused; no settings written")
    app.close()


def session_negative_extents(ctx):
    """Extents made negative with a leading "-" and with a "(": the corners swap sides."""
    app = ctx.start()
    app.enter("DecLat", "10.5")
    app.enter("DecLon", "20.25")
    app.enter("Vert", "-300")
    app.enter("Horiz", "400(")
    app.press("Calculate")
    ctx.check_fields({"Vert": "(300)", "Horiz": "(400)"})
    app.save_as(ctx.path("negative"))
    ctx.check_saved(ctx.path("negative.kml"), "negative", "20.25", "10.5",
                    ctx.corners("10.5", "20.25", -400, -300))
    app.close()


def session_missing_folder(ctx):
    """Saves that fail show an error box and leave no file; the window stays usable."""
    app = ctx.start()
    app.save_as(ctx.path("early"))
    app.expect_error_box("'' is not a valid floating point value.")
    app.press("Calculate")
    missing = ctx.path("no-such-folder", "area")
    app.save_as(missing)
    app.expect_error_box(f"Cannot create file {missing}.kml: No such file or directory.")
    leftovers = sorted(name for name in os.listdir(ctx.workdir)
                       if name.endswith(".kml") or name == "no-such-folder")
    if leftovers:
        raise SessionError(f"failed saves left files behind: {leftovers}")
    app.save_as(ctx.path("area"))
    ctx.check_saved(ctx.path("area.kml"), "area", "00.000000", "00.000000",
                    ctx.corners("0", "0", 200, 200))
    app.close()


def session_keyboard_only(ctx):
    """Entered, corrected and calculated with the keyboard alone: Tab, Shift+Tab,
    keys typed into whatever each field holds, Space and Enter on the buttons."""
    app = ctx.start()
    keys = app.x.key
    # The focus starts in the latitude degrees; every field entered by Tab
    # is typed over, never appended to.
    for text in ("55", "45", "20.5", "55", "37", "17.75"):
        app.x.type(text)
        keys("Tab")
    keys("shift+Tab", "shift+Tab", "shift+Tab")  # back to the longitude degrees
    app.x.type("37")
    keys(*["Tab"] * 7)  # to the vertical extent
    app.x.type("1500")
    keys("Tab", "shift+Tab")  # left showing "1,500", entered again
    app.x.type("300")
    keys("Tab")
    app.x.type("400")
    keys("Tab", "space")  # "Расчет"
    app.log("entered by keyboard")
    keys(*["Tab"] * 9, "Return")  # "Сохранить в .kml"
    path = ctx.path("keyboard")
    app.answer_save_dialog(path)
    corners = ctx.corners("55.75569444", "37.62159722", 400, 300)
    ctx.check_saved(path + ".kml", "keyboard", "37.62159722", "55.75569444", corners)
    ctx.check_fields({"LatGrad": "55", "LatMin": "45", "LatSec": "20.5",
                      "LongGrad": "37", "LongMin": "37", "LongSec": "17.75",
                      "CPLat": "N55°45'20.5\"", "CPLon": "E37°37'17.75\"",
                      "DecLat": "55.75569444", "DecLon": "37.62159722",
                      "Vert": "300", "Horiz": "400"})
    ctx.check_fields(corners)
    app.close()


def session_scaled_screen(ctx):
    """At twice the scale on a 1920x1080 screen the whole window stays on the screen."""
    app = ctx.start(extra_env={"QT_SCALE_FACTOR": "2"}, client_size=("928", "888"))
    x, y, width, height = (int(value) for value in app.x.origin(app.window))
    if x < 0 or y < 0 or x + width > 1920 or y + height > 1080:
        raise SessionError(f"window at {x},{y} size {width}x{height} leaves the 1920x1080 screen")
    app.log(f"window at {x},{y} size {width}x{height}: on the screen")
    app.close()


def enter_center_and_calculate(app, separator):
    """The center typed into the D/M/S fields, moving on with Tab, then the
    extents and "Расчет", pressed with Space: keys alone, the same for every build."""
    # The focus starts in the latitude degrees.
    for text in ("55", "45", f"20{separator}5", "37", "37", f"17{separator}75"):
        app.x.type(text)
        app.x.key("Tab")
    app.x.key(*["Tab"] * 4)  # past the two DMS texts and the decimal degrees
    app.x.type("1000")
    app.x.key("Tab")
    app.x.type("500")
    app.x.key("Tab", "space")
    app.fail_on_error_box()
    app.log("center typed with Tab, extents 1000 and 500, \"Расчет\" pressed with Space")


# The folders the area is saved in: a plain name, and one whose Cyrillic
# letters a Windows program must carry through its code page and back.
WINE_FOLDERS = ("plain", "Участок 1")
# A file name outside code page 1252, which Wine under en_US gives a program.
WINE_NAME = "Участок №1 «Север»"


def check_wine_dialog_names(ctx, app):
    """Names Windows' own dialog misread: a typed '"' that would pick another,
    existing file is refused and changes nothing; an upper-case ".KML" and dots
    and spaces at the end of a name give the file Windows stores."""
    first, second = ctx.path("wine", "names", "first"), ctx.path("wine", "names", "second")
    os.makedirs(first)
    os.makedirs(second)
    app.press("SaveKML")
    app.answer_save_dialog(os.path.join(first, "area"), paste=True)
    app.wait_for_file(os.path.join(first, "area.kml"))
    victim = os.path.join(first, "victim.kml")
    existing = os.path.join(second, "Участок.KML")
    for path in (victim, existing):
        with open(path, "wb") as file:
            file.write(b"someone else's bytes")
    typed = os.path.join(second, 'report"victim')
    app.press("SaveKML")
    app.answer_save_dialog(typed, paste=True)
    app.expect_error_box(f"Cannot create file {windows_path(typed)}: a double quote in the name "
                         "would make the dialog save another file.")
    with open(victim, "rb") as file:
        if file.read() != b"someone else's bytes":
            raise SessionError("the quoted name overwrote another file")
    if os.listdir(second) != ["Участок.KML"]:
        raise SessionError(f"the quoted name wrote into its folder: {os.listdir(second)}")
    with open(os.path.join(first, "area.kml"), "rb") as file:
        saved = file.read()
    for name, stored in (("Участок.KML", "Участок.KML"), ("AREA5.KML", "AREA5.KML"),
                         ("area4.kml ", "area4.kml"), ("area3.kml.", "area3.kml")):
        app.press("SaveKML")
        app.answer_save_dialog(os.path.join(second, name), paste=True)
        path = os.path.join(second, stored)

        def written(path=path):
            app.fail_on_error_box()
            try:
                with open(path, "rb") as file:
                    return file.read().endswith(b"</kml>\r\n")
            except FileNotFoundError:
                return False

        wait_until(f"the file {path}", written, STEP_TIMEOUT)
        expected = saved.replace(b"<name>area</name>", f"<name>{stored[:-4]}</name>".encode())
        kml_expect.check_kml_file(path, expected)
    names = sorted(os.listdir(second))
    if names != sorted(["Участок.KML", "AREA5.KML", "area4.kml", "area3.kml"]):
        raise SessionError(f"saved as {names}")
    app.log("quoted name refused; .KML and trailing dots and spaces give the stored names")


def session_wine(ctx, lang):
    """The Windows build under Wine, driven with the same keys as the Linux build
    in the same X session, saves the same bytes, into folders with Cyrillic
    names too. Paths are pasted into both save dialogs: X input cannot type
    Cyrillic letters into a Wine window, and drops some on a busy machine."""
    separator = "," if lang.startswith("ru_") else "."
    # The Linux build's files are checked against the document built here;
    # the Windows build's against the Linux build's, byte for byte.
    corners = ctx.corners("55.75569444", "37.62159722", 500, 1000)
    expected = kml_expect.kml_file_bytes("moscow", "37.62159722", "55.75569444", corners)
    for side in ("linux", "wine"):
        app = ctx.start_wine(lang) if side == "wine" else ctx.start(lang=lang, utf8_names=True)
        enter_center_and_calculate(app, separator)
        if side == "wine" and ctx.args.keep:
            shot = ctx.x.screenshot(ctx.path(f"wine-{lang}.png"))
            app.log(f"screen after \"Расчет\": {shot}")
        for folder in WINE_FOLDERS:
            os.makedirs(ctx.path(side, folder))
            path = ctx.path(side, folder, "moscow")
            app.press("SaveKML")
            app.answer_save_dialog(path, paste=True)
            app.wait_for_file(path + ".kml")
            if side == "linux":
                kml_expect.check_kml_file(path + ".kml", expected)
                app.log(f"{folder}/moscow.kml: bytes and coordinates as expected")
            else:
                with open(ctx.path("linux", folder, "moscow.kml"), "rb") as file:
                    linux_bytes = file.read()
                kml_expect.check_kml_file(path + ".kml", linux_bytes)
                app.log(f"{folder}/moscow.kml: the same {len(linux_bytes)} bytes as the Linux "
                        "build's")
        # A name of the user's own, in letters of every Windows code page or
        # none: the document and the file carry it as typed.
        path = ctx.path(side, WINE_FOLDERS[0], WINE_NAME)
        app.press("SaveKML")
        app.answer_save_dialog(path, paste=True)
        app.wait_for_file(path + ".kml")
        with open(path + ".kml", "rb") as file:
            saved = file.read()
        if side == "linux":
            kml_expect.check_kml_file(path + ".kml", expected.replace(
                b"<name>moscow</name>", f"<name>{WINE_NAME}</name>".encode()))
        else:
            with open(ctx.path("linux", WINE_FOLDERS[0], WINE_NAME + ".kml"), "rb") as file:
                kml_expect.check_kml_file(path + ".kml", file.read())
        app.log(f"{WINE_NAME}.kml: {len(saved)} bytes, named as typed")
        if side == "wine":
            check_wine_dialog_names(ctx, app)
        app.close()


SESSIONS = {
    "dms-fields": session_dms_fields,
    "dms-text": session_dms_text,
    "decimal-comma": session_decimal_comma,
    "comma-first-keys": session_comma_first_keys,
    "save-dialog-faults": session_save_dialog_faults,
    "negative-extents": session_negative_extents,
    "missing-folder": session_missing_folder,
    "keyboard-only": session_keyboard_only,
    "scaled-screen": session_scaled_screen,
    "interrupted-save": session_interrupted_save,
    "crs-dialog": session_crs_dialog,
}

# Sessions of the Windows build under Wine beside the Linux build; run only
# when asked for by name (or as "wine"), with --wine-selrect.
WINE_SESSIONS = {
    "wine-ru": lambda ctx: session_wine(ctx, "ru_RU.UTF-8"),
    "wine-en": lambda ctx: session_wine(ctx, "en_US.UTF-8"),
}

# Sessions that need a screen of their own size.
SCREENS = {"scaled-screen": {"screen": "1920x1080x24"}}


def run_session(name, args):
    workdir = make_workdir(args.work, name)
    started = time.monotonic()

    def log(message):
        print(f"[{name} {time.monotonic() - started:6.2f}s] {message}", flush=True)

    ctx = Context(args, workdir, log)
    try:
        with XServer(workdir, **SCREENS.get(name, {})) as x:
            ctx.x = x
            log(f"display {x.display}, work folder {workdir}")
            try:
                if name in WINE_SESSIONS:
                    args.wine.prepare(x.env(), log)
                (SESSIONS.get(name) or WINE_SESSIONS[name])(ctx)
            except (SessionError, kml_expect.ExpectationError, subprocess.SubprocessError,
                    OSError) as error:
                log(f"FAILED: {error}")
                shot = x.screenshot(os.path.join(workdir, "failure.png"))
                if shot:
                    log(f"screen at failure: {shot}")
                if ctx.program:
                    log(f"program output: {ctx.program.program_output()!r}")
                return False
            finally:
                ctx.stop()
    except SessionError as error:
        log(f"FAILED to set up the X session: {error}")
        return False
    log("passed")
    if not args.keep:
        shutil.rmtree(workdir, ignore_errors=True)
    return True


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--selrect", help="the built window program")
    parser.add_argument("--corners", help="the built selrect-corners")
    parser.add_argument("--wine-selrect", metavar="EXE",
                        help="the Windows build of the window program, for the wine sessions")
    parser.add_argument("--wine", metavar="LOADER",
                        help="Wine's loader (default: $WINE, /usr/lib/wine/wine64, wine64, wine)")
    parser.add_argument("--wine-prefix", metavar="DIR",
                        help="the Wine prefix (default: $WINEPREFIX, else one in --work)")
    # Paths are typed key by key: a short one under the temporary folder.
    parser.add_argument("--work", default=os.path.join(tempfile.gettempdir(), "selrect-e2e"),
                        help="parent folder of the sessions' work folders")
    parser.add_argument("--keep", action="store_true", help="keep work folders of passed sessions")
    parser.add_argument("--list", action="store_true", help="list the sessions and exit")
    parser.add_argument("sessions", nargs="*")
    args = parser.parse_args()

    if args.list:
        print("\n".join(SESSIONS))
        return 0
    names = list(SESSIONS) if args.sessions in ([], ["all"]) else args.sessions
    names = [session for name in names
             for session in (WINE_SESSIONS if name == "wine" else [name])]
    unknown = [name for name in names if name not in SESSIONS and name not in WINE_SESSIONS]
    if unknown or not args.selrect or not args.corners:
        parser.error(f"unknown sessions {unknown}" if unknown else "--selrect and --corners are needed")
    wanted_wine = any(name in WINE_SESSIONS for name in names)
    if wanted_wine and not args.wine_selrect:
        parser.error("the wine sessions need --wine-selrect")
    missing = missing_tools()
    if missing:
        print(f"skipped: {', '.join(missing)} not installed")
        return SKIP
    args.work = os.path.abspath(args.work)
    args.selrect = os.path.abspath(args.selrect)
    args.corners = os.path.abspath(args.corners)
    if wanted_wine:
        loader = find_loader(args.wine)
        if not loader:
            print(f"skipped: Wine is not installed (no {args.wine or 'wine64 or wine'})")
            return SKIP
        args.wine_selrect = os.path.abspath(args.wine_selrect)
        if not os.path.isfile(args.wine_selrect):
            parser.error(f"no Windows program at {args.wine_selrect}")
        prefix = (args.wine_prefix or os.environ.get("WINEPREFIX")
                  or os.path.join(args.work, "wine-prefix"))
        args.wine = Wine(loader, prefix)

    results = {name: run_session(name, args) for name in names}
    passed = sum(results.values())
    print(f"{passed} passed, {len(results) - passed} failed")
    return 0 if passed == len(results) else 1


if __name__ == "__main__":
    sys.exit(main())
