#!/usr/bin/env python3
"""Saves an X screen as a PNG file, with nothing but the X library and Python.

    screenshot.py DISPLAY PATH

Runs as a process of its own: a fault in the foreign calls cannot take the
session down with it. Exit status 0 when the file was written, 1 when the
screen could not be read or has a pixel format this does not know.
"""

import ctypes
import ctypes.util
import struct
import sys
import zlib

Z_PIXMAP = 2
ALL_PLANES = ctypes.c_ulong(-1)
LSB_FIRST = 0


class XImage(ctypes.Structure):
    # The leading members of Xlib's XImage, which is all that is read here.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_char)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


def read_screen(display_name):
    """The root window's pixels as (width, height, RGB bytes), or None."""
    path = ctypes.util.find_library("X11")
    if not path:
        return None
    xlib = ctypes.CDLL(path)
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XDefaultScreen.argtypes = [ctypes.c_void_p]
    xlib.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xlib.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xlib.XGetImage.restype = ctypes.POINTER(XImage)
    xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                               ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]

    display = xlib.XOpenDisplay(display_name.encode())
    if not display:
        return None
    try:
        screen = xlib.XDefaultScreen(display)
        width = xlib.XDisplayWidth(display, screen)
        height = xlib.XDisplayHeight(display, screen)
        image = xlib.XGetImage(display, xlib.XDefaultRootWindow(display), 0, 0, width, height,
                               ALL_PLANES, Z_PIXMAP)
        if not image:
            return None
        info = image.contents
        # Xvfb's 24-bit screens: 32 bits a pixel, blue in the lowest byte.
        if (info.bits_per_pixel != 32 or info.byte_order != LSB_FIRST
                or info.red_mask != 0xFF0000 or info.blue_mask != 0xFF):
            return None
        raw = ctypes.string_at(info.data, info.bytes_per_line * height)
        rows = []
        for y in range(height):
            line = raw[y * info.bytes_per_line:y * info.bytes_per_line + 4 * width]
            rgb = bytearray(3 * width)
            rgb[0::3] = line[2::4]
            rgb[1::3] = line[1::4]
            rgb[2::3] = line[0::4]
            rows.append(bytes(rgb))
        return width, height, rows
    finally:
        xlib.XCloseDisplay(display)


def png_bytes(width, height, rows):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)  # 8-bit RGB
    pixels = zlib.compress(b"".join(b"\x00" + row for row in rows), 6)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", pixels)
            + chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    screen = read_screen(sys.argv[1])
    if screen is None:
        print(f"cannot read the screen of {sys.argv[1]}", file=sys.stderr)
        return 1
    with open(sys.argv[2], "wb") as file:
        file.write(png_bytes(*screen))
    return 0


if __name__ == "__main__":
    sys.exit(main())
