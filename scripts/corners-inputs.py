#!/usr/bin/env python3
"""Seeded input lines for selrect-corners, for comparing two builds' output.

Usage: corners-inputs.py SEED COUNT > lines.txt

Centres over the whole globe and beyond it, at the poles and the
antimeridian, in decimal and DMS notation with the hemisphere letter before or
after; extents from 1 mm to 20,000 km; names in several scripts; CRLF now and
then; and a block of fixed lines at the edges of the number texts.
"""
import random
import sys

EDGE_LINES = [
    "10 20 1000 2000 a",
    "# comment",
    "",
    "   ",
    "11 21 100 200 b tail",
    "-90 0 1e7 2e7",
    "90 180 200 200",
    "91 0 1 1",
    "0 0 0 1",
    "0 0 3e7 1",
    "1,5 2 3 4",
    "1e400 0 100 100",
    "0 1e309 100 100",
    "1e-320 1e-400 100 100",
    "55.75 37.62 1e5000 100",
    "-39.7042 2.832383e+02 0.04 1.6492",
    "0 179.9995 200 200",
    "89.99 0 100 100000",
    "S33°52'7.68\" W151°12'33.48\" 200 200",
    "33°52'7.68\"S 151°12'33.48\"E 200 200 Sydney",
    "55°45'20.5\"xyz 37 1 1",
]

def dms(r, v, pos, neg, style):
    h = pos if v >= 0 else neg
    a = abs(v); d = int(a); m = int((a - d) * 60); s = (a - d - m / 60) * 3600
    s = round(s, r.choice([0, 1, 2, 3]))
    if s >= 60: s = 59.99
    st = f"{d}\u00b0{m}'{s:g}\""
    return h + st if style == 0 else st + h
def lat(r):
    k = r.random()
    if k < 0.03: return r.choice([90.0, -90.0])
    if k < 0.08: return r.choice([1, -1]) * (90 - 10 ** r.uniform(-9, 0))
    if k < 0.10: return r.uniform(-100, 100)      # outside -90..90 now and then
    return r.uniform(-90, 90)
def lon(r):
    k = r.random()
    if k < 0.1: return r.uniform(-720, 720)
    if k < 0.13: return r.choice([0.0, 180.0, -180.0, 360.0])
    return r.uniform(-180, 180)
def ext(r):
    return 10 ** r.uniform(-3, 7.30103)   # 1 mm .. 20,000 km
def num(r, v):
    f = r.random()
    if f < 0.5: return repr(v)
    if f < 0.8: return f"{v:.{r.randint(0, 9)}f}"
    return f"{v:.{r.randint(1, 8)}e}"
names = ["", "", "", " Red Square", " Красная площадь", " x&<y>\"q\"", " \u00e9t\u00e9"]


def main():
    r = random.Random(int(sys.argv[1]))
    n = int(sys.argv[2])
    out = [line + "\n" for line in EDGE_LINES]
    for _ in range(n):
        la, lo = lat(r), lon(r)
        if r.random() < 0.4:
            style = r.randint(0, 1)
            a, b = dms(r, la, "N", "S", style), dms(r, lo, "E", "W", style)
        else:
            a, b = num(r, la), num(r, lo)
        sep = r.choice([" ", "\t", "  ", " \t "])
        line = sep.join([a, b, num(r, ext(r)), num(r, ext(r))]) + r.choice(names)
        out.append(line + ("\r\n" if r.random() < 0.05 else "\n"))
    sys.stdout.buffer.write("".join(out).encode("utf-8"))


if __name__ == "__main__":
    main()
