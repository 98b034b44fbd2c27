#!/usr/bin/env python3
"""Writes the metafile fixtures of the libwren tests, record by record.

rectangles.wmf and rectangles.emf: a 96 x 48 pixel picture (at 96 dots per
inch) whose left half is a red rectangle and whose right half holds a blue
square (from x 60 to 84, y 12 to 36); nothing else is drawn.

framed.wmf: a WMF without the placeable header whose anisotropic window,
200 x 100 units, is larger than what it draws: a red square over the top
left quarter (0 to 50 each way) and a blue 2 x 1 bitmap stretched over
x 100 to 150, y 50 to 75. At 96 dots per inch that is 266 x 133 pixels.
bitmap.emf: a 96 x 48 pixel EMF whose left 48 x 48 pixels are a 2 x 1
bitmap stretched over them, blue left, red right.
Run from this folder: python3 make_metafiles.py
"""
import struct

RED = 0x000000FF   # COLORREF 0x00BBGGRR
BLUE = 0x00FF0000


def wmf_record(function, *words):
    return struct.pack('<IH', 3 + len(words), function) + struct.pack('<%dh' % len(words), *words)


def wmf():
    # Logical units: 15 a pixel (1440 per inch).
    u = 15
    records = b''.join([
        wmf_record(0x020B, 0, 0),                      # SetWindowOrg y, x
        wmf_record(0x020C, 48 * u, 96 * u),            # SetWindowExt y, x
        # CreatePenIndirect: PS_NULL, width 0, colour 0
        wmf_record(0x02FA, 5, 0, 0, 0, 0),
        wmf_record(0x012D, 0),                         # SelectObject pen
        # CreateBrushIndirect: BS_SOLID, red, hatch 0
        wmf_record(0x02FC, 0, RED & 0xFFFF, RED >> 16, 0),
        wmf_record(0x012D, 1),                         # SelectObject brush
        wmf_record(0x041B, 48 * u, 48 * u, 0, 0),      # Rectangle bottom, right, top, left
        wmf_record(0x02FC, 0, BLUE & 0xFFFF, BLUE >> 16, 0),
        wmf_record(0x012D, 2),
        wmf_record(0x041B, 36 * u, 84 * u, 12 * u, 60 * u),
        wmf_record(0x0000),                            # end of file
    ])
    max_record = max(3 + 5, 3 + 4)
    words = 9 + len(records) // 2
    header = struct.pack('<HHHIHIH', 1, 9, 0x0300, words, 3, max_record, 0)
    placeable = struct.pack('<IHhhhhHI', 0x9AC6CDD7, 0, 0, 0, 96 * u, 48 * u, 1440, 0)
    checksum = 0
    for (w,) in struct.iter_unpack('<H', placeable[:20]):
        checksum ^= w
    return placeable + struct.pack('<H', checksum) + header + records


def framed_wmf():
    # StretchDIB of a 2 x 1, 24-bit bitmap: two blue pixels, rows padded to 4 bytes.
    info = struct.pack('<IiiHHIIiiII', 40, 2, 1, 1, 24, 0, 8, 0, 0, 0, 0)
    pixels = bytes([0xFF, 0, 0, 0xFF, 0, 0, 0, 0])
    stretch = struct.pack('<IHHHHhhhhhhhh', 3 + 11 + (len(info) + len(pixels)) // 2, 0x0F43,
                          0x0020, 0x00CC,          # SRCCOPY
                          0,                       # DIB_RGB_COLORS
                          1, 2, 0, 0,              # source height, width, y, x
                          25, 50, 50, 100)         # destination height, width, y, x
    stretch += info + pixels
    records = b''.join([
        wmf_record(0x020B, 0, 0),                      # SetWindowOrg y, x
        wmf_record(0x020C, 100, 200),                  # SetWindowExt y, x
        wmf_record(0x0103, 8),                         # SetMapMode MM_ANISOTROPIC
        wmf_record(0x02FA, 5, 0, 0, 0, 0),             # CreatePenIndirect: PS_NULL
        wmf_record(0x012D, 0),
        wmf_record(0x02FC, 0, RED & 0xFFFF, RED >> 16, 0),
        wmf_record(0x012D, 1),
        wmf_record(0x041B, 50, 50, 0, 0),              # Rectangle bottom, right, top, left
        stretch,
        wmf_record(0x0000),
    ])
    max_record = len(stretch) // 2
    words = 9 + len(records) // 2
    return struct.pack('<HHHIHIH', 1, 9, 0x0300, words, 2, max_record, 0) + records


def emf_record(kind, payload):
    return struct.pack('<II', kind, 8 + len(payload)) + payload


def emf_file(body, records):
    """An EMF of 96 x 48 device pixels: the header, then `records` records in `body`."""
    header_size = 88
    total = header_size + len(body)
    # 96 x 48 device pixels; the frame in 0.01 mm at 96 dots per inch.
    frame = (0, 0, round(96 * 2540 / 96) - 1, round(48 * 2540 / 96) - 1)
    header = struct.pack('<II4i4iIIIIHHIII2i2i',
                         1, header_size,
                         0, 0, 95, 47,          # bounds, inclusive device pixels
                         *frame,
                         0x464D4520, 0x10000, total, 1 + records, 3, 0, 0, 0, 0,
                         1024, 768,              # reference device, pixels
                         271, 203)               # and millimetres (96 dots per inch)
    assert len(header) == header_size
    return header + body


def bitmap_emf():
    # EMR_STRETCHDIBITS of a 2 x 1, 24-bit bitmap (blue, red) over the left
    # 48 x 48 pixels: the header at 80 bytes into the record, the bits at 120.
    info = struct.pack('<IiiHHIIiiII', 40, 2, 1, 1, 24, 0, 8, 0, 0, 0, 0)
    pixels = bytes([0xFF, 0, 0, 0, 0, 0xFF, 0, 0])
    fields = struct.pack('<4i2i2i2iIIIIII2i',
                         0, 0, 47, 47,          # bounds
                         0, 0,                  # destination x, y
                         0, 0, 2, 1,            # source x, y, width, height
                         80, len(info), 80 + len(info), len(pixels),
                         0, 0x00CC0020,         # DIB_RGB_COLORS, SRCCOPY
                         48, 48)                # destination width, height
    body = emf_record(81, fields + info + pixels) + emf_record(14, struct.pack('<III', 0, 16, 20))
    return emf_file(body, 2)


def emf():
    body = b''.join([
        # EMR_CREATEBRUSHINDIRECT: handle 1, BS_SOLID, red, hatch 0
        emf_record(39, struct.pack('<IIII', 1, 0, RED, 0)),
        emf_record(37, struct.pack('<I', 1)),                    # EMR_SELECTOBJECT brush
        emf_record(37, struct.pack('<I', 0x80000008)),           # EMR_SELECTOBJECT NULL_PEN
        emf_record(43, struct.pack('<iiii', 0, 0, 48, 48)),      # EMR_RECTANGLE
        emf_record(39, struct.pack('<IIII', 2, 0, BLUE, 0)),
        emf_record(37, struct.pack('<I', 2)),
        emf_record(43, struct.pack('<iiii', 60, 12, 84, 36)),
        emf_record(14, struct.pack('<III', 0, 16, 20)),          # EMR_EOF
    ])
    return emf_file(body, 8)


if __name__ == '__main__':
    with open('rectangles.wmf', 'wb') as f:
        f.write(wmf())
    with open('framed.wmf', 'wb') as f:
        f.write(framed_wmf())
    with open('rectangles.emf', 'wb') as f:
        f.write(emf())
    with open('bitmap.emf', 'wb') as f:
        f.write(bitmap_emf())
