#!/usr/bin/env python3
"""Draws the skin pictures: Control/box.png, the 8 x 8 handle of the
selection frame, and Control/moretext.png, the 30 x 12 tip shown under a text
block whose text does not fit. Run it after changing a drawing; the PNGs are
kept in the tree."""
import os
import struct
import zlib


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a); 8-bit RGBA, no filtering."""
    rows = b"".join(
        b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                  chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


BLUE = (0x1F, 0x4E, 0x9A, 0xFF)
WHITE = (0xFF, 0xFF, 0xFF, 0xFF)
CLEAR = (0, 0, 0, 0)


def box(x, y):
    # A white square with a one-pixel blue border.
    return BLUE if x in (0, 7) or y in (0, 7) else WHITE


def moretext(x, y):
    # A rounded blue tab with three white dots: "there is more text".
    if (x, y) in ((0, 0), (29, 0), (0, 11), (29, 11)):
        return CLEAR
    if y in (5, 6) and x in (9, 10, 14, 15, 19, 20):
        return WHITE
    return BLUE


if __name__ == "__main__":
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "Control")
    os.makedirs(here, exist_ok=True)
    write_png(os.path.join(here, "box.png"), 8, 8, box)
    write_png(os.path.join(here, "moretext.png"), 30, 12, moretext)
