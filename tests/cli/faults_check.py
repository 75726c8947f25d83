#!/usr/bin/env python3
"""Lines that once aborted the run, drew invalid polygons or strayed from
their sides, through selrect-corners in every format, read back by shapely.

Each row stands between two ordinary lines, so that the run is seen to go
on. A row that draws must give a valid polygon in csv, geojson, kml and wkt
that holds its center and, on the sphere, strays from the great-circle arcs
between the corners of its csv row by no more than the tolerance, sampled
along every segment. A row that fails must fail in those four formats with
"line 2: " and its message, while tsv still shows the window's texts. The
memory and time a line may cost are checked in a child run under ulimit -v.

Usage: faults_check.py path/to/selrect-corners
Exits 0 when every row passes, 1 when one fails, 77 without shapely.
"""

import csv
import io
import json
import math
import os
import re
import subprocess
import sys
import tempfile

try:
    from shapely.geometry import MultiPolygon, Point, Polygon, shape
    from shapely import wkt
except ImportError:
    print("shapely is not installed (Debian: python3-shapely)")
    sys.exit(77)

EARTH_RADIUS = 6371000.0
# A densified outline in one csv field runs past the module's default limit.
csv.field_size_limit(sys.maxsize)
GOOD = "55.75 37.62 200 200"
# The outline's points are doubles and the check samples with the C
# library's sines: a relative slack far below anything a fault gives.
SLACK = 1e-3
SAMPLES = 24

DRAWS = None
ROWS = [
    # name, line, options, message of the failure (None: it draws)
    ("extent far below what doubles draw", "56.06 -0.88 95.32 7e-28", [],
     "V 7e-28 m: an outline needs extents of at least 4e-06 m"),
    ("tolerance that needs more points than a line may cost", "60 10 5000000 5000000",
     ["--tolerance", "1e-6"], "the outline needs more than 1000000 points at a tolerance of 1e-06 m"),
    ("rectangle that holds both poles", "0 10 20000000 1000000", [],
     "the rectangle holds both poles: no polygon in longitude and latitude outlines it"),
    ("wgs84 strip whose sides' corners are nearly antipodal", "37.93 -152.85 19985670 1.13",
     ["--ellipsoid", "wgs84"], "the sides are too long to draw: the outline would not hold the center"),
    ("side exactly through the south pole", "-89.99955033919704 33 100 100", [], DRAWS),
    ("strip a centimetre wide across the south pole", "-89.9979 -147.5 0.017 1162", [], DRAWS),
    ("centimetres from the north pole", "89.9999996664 106.2697 117.339 0.0854", [], DRAWS),
    ("wgs84 strip along the north pole to a centimetre", "89.999 0 5000000 100",
     ["--ellipsoid", "wgs84", "--tolerance", "0.01"], DRAWS),
    ("center on the north pole", "90 0 1000 3000", [], DRAWS),
    ("center on the south pole", "-90 123.4 50000 20000", [], DRAWS),
]


def vector(lon, lat):
    lon, lat = math.radians(lon), math.radians(lat)
    return (math.cos(lat) * math.cos(lon), math.cos(lat) * math.sin(lon), math.sin(lat))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def angle(a, b):
    return math.atan2(math.sqrt(dot(cross(a, b), cross(a, b))), dot(a, b))


def arc_distance(p, a, b):
    """Radians from p to the great-circle arc from a to b."""
    n = cross(a, b)
    norm = math.sqrt(dot(n, n))
    if norm == 0:
        return angle(p, a)
    n = tuple(c / norm for c in n)
    s = dot(p, n)
    q = tuple(pc - s * nc for pc, nc in zip(p, n))
    if dot(cross(a, q), n) >= 0 and dot(cross(q, b), n) >= 0:
        return abs(math.asin(max(-1.0, min(1.0, s))))
    return min(angle(p, a), angle(p, b))


def straying(polygons, corners):
    """Metres the segments stray from the sides, leaving out the legs along
    a pole and down the antimeridian that close a ring round a pole."""
    ends = [vector(*c) for c in corners]
    sides = list(zip(ends, ends[1:] + ends[:1]))
    worst = 0.0
    for polygon in polygons:
        ring = list(polygon.exterior.coords)
        for p, q in zip(ring, ring[1:]):
            if (abs(p[1]) == 90 and abs(q[1]) == 90) or (p[0] == q[0] and abs(p[0]) == 180):
                continue
            for i in range(SAMPLES + 1):
                t = i / SAMPLES
                x = vector(p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t)
                worst = max(worst, min(arc_distance(x, a, b) for a, b in sides) * EARTH_RADIUS)
    return worst


def run(tool, fmt, line, options, env=None):
    text = f"{GOOD}\n{line}\n{GOOD}\n"
    return subprocess.run([tool, "--format", fmt] + options, input=text.encode(),
                          capture_output=True, check=False, env=env, timeout=120)


def kml_geometries(document):
    outlines = document.split("<name>centers</name>")[0]
    geometries = []
    for placemark in re.findall(r"<Placemark>.*?</Placemark>", outlines, re.S):
        polygons = []
        for coordinates in re.findall(r"<coordinates>(.*?)</coordinates>", placemark, re.S):
            points = [tuple(float(x) for x in p.split(",")[:2]) for p in coordinates.split()]
            polygons.append(Polygon(points))
        geometries.append(polygons[0] if len(polygons) == 1 else MultiPolygon(polygons))
    return geometries


def drawn(fmt, out):
    """The three lines' geometries, None for a line without one."""
    if fmt == "wkt":
        return [wkt.loads(l) if l else None for l in out.split("\n")[:3]]
    if fmt == "csv":
        rows = list(csv.DictReader(io.StringIO(out)))
        return [wkt.loads(r["WKT"]) if r["WKT"] else None for r in rows]
    if fmt == "geojson":
        features = json.loads(out)["features"]
        return [shape(f["geometry"]) if f["geometry"] else None for f in features]
    geometries = kml_geometries(out)
    return geometries if len(geometries) == 3 else [geometries[0], None, geometries[-1]]


def check_row(tool, name, line, options, message):
    problems = []
    lat, lon, h, v = (float(x) for x in line.split()[:4])
    tolerance = float(options[options.index("--tolerance") + 1]) if "--tolerance" in options else 1.0
    tolerance = min(tolerance, min(h, v) / 4)
    tsv = run(tool, "tsv", line, options)
    if tsv.returncode != 0 or len(tsv.stdout.decode().split("\n")) != 4:
        problems.append(f"tsv: exit {tsv.returncode}, {tsv.stdout!r}")
    corners = None
    for fmt in ("csv", "geojson", "kml", "wkt"):
        result = run(tool, fmt, line, options)
        out, err = result.stdout.decode(), result.stderr.decode()
        if message is not None:
            if result.returncode != 1 or err != f"line 2: {message}\n":
                problems.append(f"{fmt}: exit {result.returncode}, stderr {err!r}")
            geometries = drawn(fmt, out)
            if geometries[1] is not None or geometries[0] is None or geometries[2] is None:
                problems.append(f"{fmt}: the lines around the failed one are not as they should be")
            continue
        if result.returncode != 0:
            problems.append(f"{fmt}: exit {result.returncode}, stderr {err!r}")
            continue
        if fmt == "csv":
            row = list(csv.DictReader(io.StringIO(out)))[1]
            corners = [(float(row[k + "_lon"]), float(row[k + "_lat"])) for k in ("lt", "ld", "rd", "rt")]
        geometry = drawn(fmt, out)[1]
        polygons = [geometry] if geometry.geom_type == "Polygon" else list(geometry.geoms)
        if not geometry.is_valid:
            problems.append(f"{fmt}: not valid")
        if not geometry.covers(Point((lon + 180) % 360 - 180, lat)) and not geometry.covers(Point(lon, lat)):
            problems.append(f"{fmt}: does not hold its center")
        if fmt == "csv" and abs(lat) == 90:
            # The row agrees with itself: its corner numbers are its polygon's corners.
            def same(a, b):
                return abs((a[0] - b[0] + 180) % 360 - 180) < 1e-9 and a[1] == b[1]
            vertices = [v for p in polygons for v in p.exterior.coords]
            if not all(any(same(c, v) for v in vertices) for c in corners):
                problems.append(f"csv: corners {corners} are not the polygon's")
        if "wgs84" not in options and corners is not None:
            off = straying(polygons, corners)
            if off > tolerance * (1 + SLACK):
                problems.append(f"{fmt}: strays {off:.6g} m, tolerance {tolerance:.6g} m")
    return problems


def check_bounds(tool):
    """A line past the bounds fails within modest memory and time."""
    # A sanitizer's shadow memory alone is past any such limit: there the
    # run is held to its time only.
    with open(tool, "rb") as program:
        sanitized = b"__asan_init" in program.read()
    limit = "" if sanitized else "ulimit -v 1048576; "
    script = f'{limit}exec "{tool}" --format wkt --tolerance 1e-6'
    text = f"{GOOD}\n60 10 5000000 5000000\n{GOOD}\n"
    result = subprocess.run(["sh", "-c", script], input=text.encode(), capture_output=True,
                            check=False, timeout=60)
    lines = result.stdout.decode().split("\n")
    if result.returncode != 1 or not lines[0] or lines[1] or not lines[2]:
        return [f"under ulimit -v: exit {result.returncode}, {result.stderr.decode()!r}"]
    usage = run(tool, "wkt", GOOD, ["--tolerance", "1e-9"])
    if usage.returncode != 2 or "the tolerance must be at least 1e-06 m" not in usage.stderr.decode():
        return [f"--tolerance 1e-9: exit {usage.returncode}"]
    return []


def check_tmpdir(tool):
    """kml keeps its centers where TMPDIR points (the scratch file's own test
    shows where it goes); where that folder is missing they stay in memory,
    and either way every center is written."""
    text = "".join(f"10 20 100 100 area {i}\n" for i in range(3000))
    problems = []
    with tempfile.TemporaryDirectory() as folder:
        for tmpdir in (folder, os.path.join(folder, "missing")):
            env = dict(os.environ, TMPDIR=tmpdir)
            result = subprocess.run([tool, "--format", "kml"], input=text.encode(),
                                    capture_output=True, check=False, env=env)
            if result.returncode != 0:
                problems.append(f"kml with TMPDIR={tmpdir}: exit {result.returncode}")
            points = result.stdout.count(b"<Point>")
            if points != 3000:
                problems.append(f"kml with TMPDIR={tmpdir}: {points} centers of 3000")
    return problems


def main():
    tool = sys.argv[1]
    failures = []
    for name, line, options, message in ROWS:
        for problem in check_row(tool, name, line, options, message):
            failures.append(f"{name} ({line} {' '.join(options)}): {problem}")
    failures += check_bounds(tool) + check_tmpdir(tool)
    for failure in failures:
        print(failure)
    print(f"{len(ROWS)} rows, {len(failures)} problems")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
