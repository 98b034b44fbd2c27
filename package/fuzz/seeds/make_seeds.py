#!/usr/bin/env python3
"""Writes the seeds of the package fuzz targets.

seeds/objects/: objects.dat files: a page without objects, a text block and
a picture, a table of two by two cells, and one whose second record is of an
unknown kind.
seeds/packages/doc.folx: a package of two pages named "doc" (the fuzz target
opens its input as doc.folx): page 1 with all four files, its objects.dat
holding a text block and a 2 x 2 PNG; page 2 without objects.dat.
Run from this folder: python3 make_seeds.py
"""
import os
import struct
import zlib
import zipfile

HEADER_TEXT = b'Quillmark for Win - Saved FOLX Document by Vorlune Software Co., Ltd'


def png(width, height, rgb):
    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data +
                struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF))
    rows = b''.join(b'\0' + bytes(rgb) * width for _ in range(height))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))


def counted16(text):
    return struct.pack('<h', len(text)) + text


def objects(records, count=None):
    return (b'zefolx' + counted16(HEADER_TEXT) + struct.pack('<h', len(records) if count is None else count) +
            b''.join(records) + b'zefolx')


def item(kind, rect, rotation, content):
    return counted16(kind) + struct.pack('<4ih', *rect, rotation) + struct.pack('<I', len(content)) + content


def table(rect, heights, widths, cells):
    return (counted16(b'TableViewX') + struct.pack('<4i', *rect) + struct.pack('<hh', len(heights), len(widths)) +
            struct.pack('<%df' % len(heights), *heights) + struct.pack('<%df' % len(widths), *widths) +
            b''.join(struct.pack('<I', len(c)) + c for c in cells))


TEXT = item(b'TextBlockX', (72, 36, 144, 36), 0,
            rb'{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fnil\fcharset0 Arial;}}\f0\fs24 Hello \b page\b0\par}')
PICTURE = item(b'ImageX', (10, 10, 20, 20), 90, png(2, 2, (255, 0, 0)))


def main():
    os.makedirs('objects', exist_ok=True)
    os.makedirs('packages', exist_ok=True)
    seeds = {
        'empty.dat': objects([]),
        'text-and-picture.dat': objects([TEXT, PICTURE]),
        'table.dat': objects([table((0, 0, 100, 40), [20.0, 20.0], [50.0, 50.0],
                                    [rb'{\rtf1 a}', b'', rb'{\rtf1 c}', rb'{\rtf1 d}'])]),
        'unknown-kind.dat': objects([TEXT, item(b'ShapeX', (0, 0, 1, 1), 0, b'?'), TEXT]),
    }
    for name, data in seeds.items():
        with open(os.path.join('objects', name), 'wb') as f:
            f.write(data)
    with zipfile.ZipFile(os.path.join('packages', 'doc.folx'), 'w', zipfile.ZIP_DEFLATED) as z:
        for page, files in ((1, ('thumbnail.png', 'background.pdf', 'background.jpg', 'objects.dat')),
                            (2, ('thumbnail.png', 'background.pdf', 'background.jpg'))):
            for name in files:
                data = {'thumbnail.png': png(4, 3, (0, 0, 255)),
                        'background.pdf': b'%PDF-1.4\n%%EOF\n',
                        'background.jpg': png(4, 3, (255, 255, 255)),
                        'objects.dat': seeds['text-and-picture.dat']}[name]
                z.writestr('doc\\Page %d\\%s' % (page, name), data)


if __name__ == '__main__':
    main()
