#!/usr/bin/env python3
"""Outlines in plane systems (--crs), read back by shapely as a GIS program
reads the wkt: each polygon is valid, runs counter-clockwise, holds the
center its csv row gives and has the row's four corners among its points.

Usage: plane_check.py path/to/selrect-corners COUNT
Exits 0 when every outline passes, 1 when one fails, 77 without shapely.
"""

import csv
import io
import random
import subprocess
import sys

try:
    from shapely import wkt
    from shapely.geometry import Point
except ImportError:
    print("shapely is not installed (Debian: python3-shapely)")
    sys.exit(77)

csv.field_size_limit(sys.maxsize)
# The corners are written to the millimetre in both formats.
MILLIMETRE = 1e-3


def lines(count):
    """Centers over Russia's zones and the UTM world, extents 1 m to 100 km."""
    rng = random.Random(20261218)
    for _ in range(count):
        yield (f"{rng.uniform(50, 68):.6f} {rng.uniform(24, 170):.6f} "
               f"{rng.uniform(1, 100000):.1f} {rng.uniform(1, 100000):.1f}")


def run(tool, fmt, system, text):
    return subprocess.run([tool, "--format", fmt, "--crs", system], input=text.encode(),
                          capture_output=True, check=False).stdout.decode()


def check(tool, system, count):
    text = "".join(line + "\n" for line in lines(count))
    rows = list(csv.DictReader(io.StringIO(run(tool, "csv", system, text))))
    polygons = run(tool, "wkt", system, text).split("\n")
    problems = []
    for number, row in enumerate(rows, 1):
        if row["error"]:
            if polygons[number - 1]:
                problems.append(f"{system} line {number}: a polygon for a failed line")
            continue
        polygon = wkt.loads(polygons[number - 1])
        center = Point(float(row["center_easting"]), float(row["center_northing"]))
        corners = [(float(row[f"{c}_easting"]), float(row[f"{c}_northing"]))
                   for c in ("lt", "ld", "rt", "rd")]
        points = list(polygon.exterior.coords)
        missing = [c for c in corners
                   if not any(abs(c[0] - p[0]) <= MILLIMETRE and abs(c[1] - p[1]) <= MILLIMETRE
                              for p in points)]
        if not polygon.is_valid:
            problems.append(f"{system} line {number}: invalid polygon")
        elif not polygon.exterior.is_ccw:
            problems.append(f"{system} line {number}: runs clockwise")
        elif not polygon.contains(center):
            problems.append(f"{system} line {number}: does not hold its center")
        elif missing:
            problems.append(f"{system} line {number}: corners {missing} are not its points")
    drawn = sum(1 for row in rows if not row["error"])
    print(f"{system}: {drawn} of {len(rows)} outlines checked, {len(problems)} problems")
    return problems, drawn


def main():
    tool, count = sys.argv[1], int(sys.argv[2])
    failures = []
    for system in ("sk42", "utm"):
        problems, drawn = check(tool, system, count)
        failures += problems
        if drawn < count // 2:
            failures.append(f"{system}: only {drawn} of {count} lines drawn")
    for failure in failures[:20]:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
