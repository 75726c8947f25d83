"""What a saved KML file must hold, built independently of the program.

The corners come from selrect-corners (the same computation, run as its own
process); their conversion to KML numbers is redone here with exact decimal
arithmetic, so a fault in the program's conversion shows as a difference.
"""

import subprocess
import xml.etree.ElementTree as ElementTree
from decimal import ROUND_HALF_UP, Decimal, localcontext

CORNER_NAMES = ("LTLat", "LTLon", "LDLat", "LDLon", "RTLat", "RTLon", "RDLat", "RDLon")
KML_NAMESPACE = "http://www.opengis.net/kml/2.2"
BOM = b"\xef\xbb\xbf"


class ExpectationError(Exception):
    pass


def corner_texts(corners_program, lat, lon, horizontal, vertical, separator="."):
    """The eight corner texts selrect-corners gives for one center and extents."""
    line = f"{lat} {lon} {horizontal} {vertical}\n"
    result = subprocess.run([corners_program, "--separator", separator], input=line.encode(),
                            capture_output=True, timeout=30)
    fields = result.stdout.decode("utf-8").rstrip("\n").split("\t")
    if result.returncode != 0 or len(fields) != 9 or fields[8]:
        raise ExpectationError(f"selrect-corners failed on {line.strip()!r}: "
                               f"{result.stdout!r} {result.stderr!r}")
    return dict(zip(CORNER_NAMES, fields[:8]))


def dms_value(text):
    """A corner text such as N-33°-52'-4.44" as exact decimal degrees."""
    body = text.lstrip("NE").replace(",", ".")
    degrees, rest = body.split("°", 1)
    minutes, rest = rest.split("'", 1)
    seconds, tail = rest.split('"', 1)
    if tail:
        raise ExpectationError(f"unexpected corner text {text!r}")
    with localcontext() as context:
        context.prec = 50
        return Decimal(degrees) + Decimal(minutes) / 60 + Decimal(seconds) / 3600


def kml_number(value):
    """Fixed notation with 8 decimals, a half rounded away from zero."""
    return format(value.quantize(Decimal("0.00000001"), rounding=ROUND_HALF_UP), "f")


def outline_ring(corners):
    points = []
    for corner in ("LT", "LD", "RD", "RT", "LT"):
        lon = kml_number(dms_value(corners[corner + "Lon"]))
        lat = kml_number(dms_value(corners[corner + "Lat"]))
        points.append(f"{lon},{lat},0")
    return " ".join(points)


def kml_file_bytes(name, lon_text, lat_text, corners):
    """The whole file: byte-order mark, eight lines, each ended by CR LF."""
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        f'<kml xmlns="{KML_NAMESPACE}"><Document><name>SelRect</name>',
        '<Style id="poly"><LineStyle><color>f0ffed42</color></LineStyle>',
        "</Style>",
        f"<styleUrl>#poly</styleUrl><Placemark><name>{name}</name><Point><coordinates>"
        f"{lon_text},{lat_text},0</coordinates></Point></Placemark>",
        "<Placemark><LineString><tessellate>1</tessellate>",
        f"<coordinates>{outline_ring(corners)}</coordinates></LineString>",
        "</Placemark></Document></kml>",
    ]
    return BOM + "".join(line + "\r\n" for line in lines).encode("utf-8")


def check_kml_file(path, expected):
    """Compares the file byte for byte and reads it as a KML viewer would."""
    with open(path, "rb") as file:
        actual = file.read()
    if actual != expected:
        got_lines = actual.split(b"\r\n")
        expected_lines = expected.split(b"\r\n")
        line = next((i for i, (a, b) in enumerate(zip(got_lines, expected_lines)) if a != b),
                    min(len(got_lines), len(expected_lines)))
        raise ExpectationError(
            f"{path} differs from the expected document in line {line + 1} "
            f"(of {len(got_lines) - 1} CR LF lines):\n"
            f"  got:      {got_lines[line] if line < len(got_lines) else b'(none)'!r}\n"
            f"  expected: {expected_lines[line] if line < len(expected_lines) else b'(none)'!r}")
    root = ElementTree.fromstring(actual[len(BOM):])
    ns = {"k": KML_NAMESPACE}
    ring = root.find("k:Document/k:Placemark/k:LineString/k:coordinates", ns).text.split()
    if len(ring) != 5 or ring[0] != ring[-1]:
        raise ExpectationError(f"outline is not a closed ring of five points: {ring}")
