#!/usr/bin/env python3
"""Random rectangles through selrect-corners --format geojson, read by shapely.

Each polygon must be valid, closed and counter-clockwise and hold its center,
and each side's great-circle midpoint must lie within the tolerance of the
outline. The rectangles are seeded: any latitude and longitude, extents from
10 m to 2,000 km.

With "wgs84" the tool runs with --ellipsoid wgs84; the side midpoints, which
this check finds on the sphere, are then left out. With "tiny" the extents
run from 1 cm to 5 m, whose sides are too short to stray from their arcs:
each outline but those round a pole must then keep its four corners alone.

Usage: outline_check.py path/to/selrect-corners [count] [wgs84 | tiny]
Exits 0 when every rectangle passes, 1 when one fails, 77 without shapely.
"""

import json
import math
import random
import subprocess
import sys

try:
    from shapely.geometry import Point, shape
except ImportError:
    print("shapely is not installed (Debian: python3-shapely)")
    sys.exit(77)

EARTH_RADIUS = 6371000.0
TOLERANCE = 1.0
# The corners computed here and by the tool differ in the last bits only; the
# midpoint check allows this share of the tolerance for that and for the
# local projection it measures in.
SLACK = 1e-3


def vector(lon, lat):
    lon, lat = math.radians(lon), math.radians(lat)
    return (math.cos(lat) * math.cos(lon), math.cos(lat) * math.sin(lon), math.sin(lat))


def lon_lat(v):
    return (math.degrees(math.atan2(v[1], v[0])),
            math.degrees(math.atan2(v[2], math.hypot(v[0], v[1]))))


def destination(lat, lon, bearing, distance):
    """On the sphere; degrees and metres."""
    phi, lam, theta = math.radians(lat), math.radians(lon), math.radians(bearing)
    delta = distance / EARTH_RADIUS
    phi2 = math.asin(math.sin(phi) * math.cos(delta) +
                     math.cos(phi) * math.sin(delta) * math.cos(theta))
    lam2 = lam + math.atan2(math.sin(theta) * math.sin(delta) * math.cos(phi),
                            math.cos(delta) - math.sin(phi) * math.sin(phi2))
    return (math.degrees(lam2), math.degrees(phi2))


def corners(lat, lon, h, v):
    """North-west, south-west, south-east, north-east. A center on a pole is
    taken as the limit of one approaching it along its meridian."""
    half = math.hypot(h, v) / 2
    a = math.degrees(math.atan2(h, v))
    bearings = (360 - a, 180 + a, 180 - a, a)
    if abs(lat) == 90:
        # Bearing b from just short of the north pole ends on the meridian
        # lon + 180 - b; from just short of the south pole, on lon + b.
        # (The general formula cancels catastrophically there.)
        distance = math.degrees(half / EARTH_RADIUS)
        if lat > 0:
            return [(lon + 180 - b, 90 - distance) for b in bearings]
        return [(lon + b, distance - 90) for b in bearings]
    return [destination(lat, lon, b, half) for b in bearings]


def distance_to_outline(point, geometry):
    """Metres from point (lon, lat) to the nearest edge, in a local projection."""
    lon0, lat0 = point
    scale = math.radians(1) * EARTH_RADIUS
    cos0 = math.cos(math.radians(lat0))

    def local(p):
        dlon = (p[0] - lon0 + 180) % 360 - 180
        return (dlon * cos0 * scale, (p[1] - lat0) * scale)

    best = math.inf
    polygons = [geometry] if geometry.geom_type == "Polygon" else list(geometry.geoms)
    for polygon in polygons:
        ring = list(polygon.exterior.coords)
        for a, b in zip(ring, ring[1:]):
            (ax, ay), (bx, by) = local(a), local(b)
            dx, dy = bx - ax, by - ay
            length2 = dx * dx + dy * dy
            t = 0 if length2 == 0 else max(0, min(1, -(ax * dx + ay * dy) / length2))
            best = min(best, math.hypot(ax + t * dx, ay + t * dy))
    return best


def holds_pole(lat, v):
    return abs(lat) + math.degrees(v / 2 / EARTH_RADIUS) >= 90


def rectangles(count, tiny):
    """Anywhere; then a fifth as many near the poles, some on them."""
    rng = random.Random(20261217)
    rows = []
    for i in range(count + count // 5):
        if i < count:
            lat = rng.uniform(-90, 90)
        elif i % 4 == 0:
            lat = rng.choice((-90, 90))
        else:
            lat = rng.choice((-1, 1)) * rng.uniform(80, 90)
        lon = rng.uniform(-180, 180)
        smallest, largest = (-2, math.log10(5)) if tiny else (1, math.log10(2e6))
        h = 10 ** rng.uniform(smallest, largest)
        v = 10 ** rng.uniform(smallest, largest)
        rows.append((round(lat, 6), round(lon, 6), round(h, 5), round(v, 5)))
    return rows


def check(tool, rows, ellipsoid, tiny):
    text = "".join(f"{lat} {lon} {h} {v}\n" for lat, lon, h, v in rows)
    run = subprocess.run([tool, "--format", "geojson", "--ellipsoid", ellipsoid], input=text.encode(),
                         capture_output=True, check=False)
    if run.returncode != 0:
        return [f"exit status {run.returncode}: {run.stderr.decode()}"]
    features = json.loads(run.stdout)["features"]
    if len(features) != len(rows):
        return [f"{len(features)} features for {len(rows)} lines"]
    failures = []
    for (lat, lon, h, v), feature in zip(rows, features):
        geometry = shape(feature["geometry"])
        line = f"{lat} {lon} {h} {v}"
        polygons = [geometry] if geometry.geom_type == "Polygon" else list(geometry.geoms)
        problems = []
        if not geometry.is_valid:
            problems.append("not valid")
        for polygon in polygons:
            ring = polygon.exterior
            if ring.coords[0] != ring.coords[-1]:
                problems.append("not closed")
            if not ring.is_ccw:
                problems.append("clockwise")
        center = Point((lon + 180) % 360 - 180, lat)
        if not geometry.covers(center):
            problems.append("does not hold its center")
        if holds_pole(lat, v):
            pole = 90 if lat > 0 else -90
            if not any(abs(y - pole) < 1e-9 for p in polygons for _, y in p.exterior.coords):
                problems.append("holds a pole but does not reach it")
        # Round a pole the straight lines in longitude and latitude are
        # spirals, which need points even over a metre.
        if tiny and not holds_pole(lat, v) and any(len(p.exterior.coords) != 5 for p in polygons):
            problems.append(f"{sum(len(p.exterior.coords) for p in polygons)} points")
        # The tool's own: the outline must hold its center.
        tolerance = min(TOLERANCE, min(h, v) / 4)
        c = corners(lat, lon, h, v) if ellipsoid == "sphere" else []
        for a, b in zip(c, c[1:] + c[:1]):
            va, vb = vector(*a), vector(*b)
            middle = lon_lat(tuple(x + y for x, y in zip(va, vb)))
            off = distance_to_outline(middle, geometry)
            if off > tolerance * (1 + SLACK):
                problems.append(f"side midpoint {middle} is {off:.3f} m off the outline")
        if problems:
            failures.append(f"{line}: {'; '.join(problems)}")
    return failures


def main():
    tool = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 400
    mode = sys.argv[3] if len(sys.argv) > 3 else ""
    ellipsoid = "wgs84" if mode == "wgs84" else "sphere"
    tiny = mode == "tiny"
    rows = rectangles(count, tiny)
    failures = check(tool, rows, ellipsoid, tiny)
    for failure in failures:
        print(failure)
    print(f"{len(rows) - len(failures)} of {len(rows)} rectangles pass")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
