"""The coordinate-systems dialog as a forester uses it: the center typed in,
the dialog opened from the window by keyboard, СК-42 chosen, the table copied;
what the clipboard holds is what a spreadsheet gets, and it is held to PROJ's
own cs2cs applied to the WGS 84 corners of the same rectangle."""

import csv
import io
import shutil
import subprocess

from xsession import STEP_TIMEOUT, SessionError, wait_until

DIALOG_TITLE = "Другие системы координат"
# From the decimal longitude: the extents, «Расчет», the eight corner fields,
# «Сохранить в .kml», then the new button, last in the tab order.
TABS_TO_OTHER_SYSTEMS = 13
# Ours are rounded to the millimetre; cs2cs's to a micrometre.
TOLERANCE = 0.5e-3 + 1e-6


def wgs84_corners(corners_tool, lat, lon, horizontal, vertical):
    """The corners of the rectangle on WGS 84 as the command-line tool gives
    them, to the last bit: (lat, lon) of LT, LD, RT, RD."""
    line = f"{lat} {lon} {horizontal} {vertical}\n"
    out = subprocess.run([corners_tool, "--ellipsoid", "wgs84", "--format", "csv"], input=line,
                         capture_output=True, text=True, check=True).stdout
    value = next(csv.DictReader(io.StringIO(out)))
    return [(value[f"{c}_lat"], value[f"{c}_lon"]) for c in ("lt", "ld", "rt", "rd")]


def cs2cs(points, code):
    """PROJ's own transformation of WGS 84 points: (northing, easting) each,
    the EPSG system printing the northing first."""
    text = "".join(f"{lat} {lon}\n" for lat, lon in points)
    out = subprocess.run(["cs2cs", "-d", "6", "EPSG:4326", code], input=text,
                         capture_output=True, text=True, check=True).stdout
    return [tuple(float(value) for value in line.split()[:2]) for line in out.splitlines()]


def session_crs_dialog(ctx):
    if not shutil.which("cs2cs"):
        raise SessionError("cs2cs (proj-bin) is missing")
    config = ctx.path("config")
    app = ctx.start(lang="ru_RU.UTF-8", extra_env={"XDG_CONFIG_HOME": config})
    keys = app.x.key
    # The focus starts in the latitude degrees; the decimal fields are typed
    # over as Tab leaves them selected.
    keys(*["Tab"] * 8)
    app.x.type("55,75")
    keys("Tab")
    app.x.type("37,62")
    keys(*["Tab"] * TABS_TO_OTHER_SYSTEMS, "space")
    dialog = wait_until("the coordinate-systems dialog",
                        lambda: app.find_windows(DIALOG_TITLE), STEP_TIMEOUT)[0]
    app.log("dialog open")
    # The list of systems has the focus and shows СК-42; Tab twice passes the
    # table to «Копировать».
    keys("Tab", "Tab")
    copied = app.x.copy_by(lambda: keys("space"))
    rows = [line.split("\t") for line in copied.strip("\n").split("\n")]
    if rows[0] != ["Точка", "X (север, м)", "Y (восток, м)"] or len(rows) != 6:
        raise SessionError(f"the clipboard holds {copied!r}")
    app.log("copied: " + " | ".join("\t".join(row) for row in rows[1:]))
    expected = cs2cs(wgs84_corners(ctx.args.corners, "55.75", "37.62", 200, 200) +
                     [("55.75", "37.62")], "EPSG:28407")
    for row, (north, east) in zip(rows[1:], expected):
        x, y = (float(value.replace(",", ".")) for value in row[1:])
        if abs(x - north) > TOLERANCE or abs(y - east) > TOLERANCE:
            raise SessionError(f"{row[0]}: {x} {y}, cs2cs {north} {east}")
    app.log("every point within a millimetre of cs2cs")
    keys("Escape")
    wait_until("the dialog to close", lambda: not app.find_windows(DIALOG_TITLE), STEP_TIMEOUT)
    with open(f"{config}/selrect/crs.conf", encoding="utf-8") as settings:
        if "system=sk42\n" not in settings.read():
            raise SessionError("the last system was not kept")
    app.fail_on_error_box()
    app.close()
