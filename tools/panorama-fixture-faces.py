#!/usr/bin/env python3
"""Writes the face pictures of the panorama fixture tour: three face sets of
six 256 x 256 PNG faces. Each set has its own colour (dawn orange, noon blue,
dusk purple) so a blend shows; each face carries a white frame and 1 to 6
white squares (front 1, right 2, back 3, left 4, top 5, bottom 6) so a
picture tells which face it looks at.

Usage: tools/panorama-fixture-faces.py tests/fixtures/tours/panorama/media
"""
import struct
import sys
import zlib
from pathlib import Path

SIZE = 256
SETS = {"dawn": (235, 150, 70), "noon": (70, 150, 235), "dusk": (150, 60, 170)}
FACES = ["front", "right", "back", "left", "top", "bottom"]
WHITE = (250, 250, 250)


def face_pixels(colour, squares):
    rows = []
    square, gap = 24, 12
    width = squares * square + (squares - 1) * gap
    left = (SIZE - width) // 2
    top = (SIZE - square) // 2
    for y in range(SIZE):
        row = bytearray()
        for x in range(SIZE):
            frame = x < 8 or y < 8 or x >= SIZE - 8 or y >= SIZE - 8
            in_square = top <= y < top + square and left <= x < left + width and (x - left) % (square + gap) < square
            row += bytes(WHITE if frame or in_square else colour)
        rows.append(bytes(row))
    return rows


def write_png(path, rows):
    raw = b"".join(b"\x00" + row for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                     chunk(b"IEND", b""))


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    for name, colour in SETS.items():
        for number, face in enumerate(FACES, start=1):
            write_png(folder / f"{name}-{face}.png", face_pixels(colour, number))


if __name__ == "__main__":
    main()
