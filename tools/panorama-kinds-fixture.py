#!/usr/bin/env python3
"""Writes the pictures of the panorama-kinds fixture tour: one scene drawn as
six cube faces, as a horizontal cross of the faces in one picture, as an
equirectangular picture and as a cylindrical one, so that every renderer
shows the same view at the same pan and tilt.

The scene: the colour of a direction has the hue of its pan and a checker
of 30-degree cells in pan and elevation, so a face that is turned, mirrored
or misplaced shows at once.

Usage: tools/panorama-kinds-fixture.py tests/fixtures/tours/kinds/media
"""
import math
import struct
import sys
import zlib
from pathlib import Path

FACE = 128                      # cube face side, pixels
EQUIRECTANGULAR = (512, 256)
CYLINDER = (512, 128)
CYLINDER_HEIGHT_OVER_RADIUS = 1.0  # the renderer's default height 10, radius 10

# The viewer's face frame: the point of the cube [-1, 1]^3 at (X, Y) on each
# face, X from its left edge, Y from its bottom edge, as seen from inside.
FACES = {
    "top": lambda x, y: (x, 1, -y),
    "front": lambda x, y: (x, y, 1),
    "left": lambda x, y: (-1, y, x),
    "back": lambda x, y: (-x, y, -1),
    "right": lambda x, y: (1, y, -x),
    "bottom": lambda x, y: (x, -1, y),
}
# Horizontal cross cells (column, row from the top) of 4 x 3.
CROSS = {"top": (1, 0), "left": (0, 1), "front": (1, 1), "right": (2, 1), "back": (3, 1), "bottom": (1, 2)}


def colour(pan, elevation):
    checker = (math.floor(pan / 30) + math.floor((elevation + 90) / 30)) % 2
    value = 0.95 if checker else 0.55
    hue = (pan % 360) / 60
    sector, fraction = int(hue) % 6, hue - int(hue)
    low, mid_down, mid_up = value * 0.3, value * (1 - 0.7 * fraction), value * (0.3 + 0.7 * fraction)
    rgb = [(value, mid_up, low), (mid_down, value, low), (low, value, mid_up),
           (low, mid_down, value), (mid_up, low, value), (value, low, mid_down)][sector]
    return bytes(round(c * 255) for c in rgb)


def direction_colour(x, y, z):
    pan = math.degrees(math.atan2(x, z))
    elevation = math.degrees(math.atan2(y, math.hypot(x, z)))
    return colour(pan, elevation)


def face_rows(face):
    point = FACES[face]
    return [b"".join(direction_colour(*point(2 * (i + 0.5) / FACE - 1, 1 - 2 * (j + 0.5) / FACE))
                     for i in range(FACE)) for j in range(FACE)]


def write_png(path, rows):
    width, height = len(rows[0]) // 3, len(rows)
    filtered = bytearray()
    for row in rows:  # filter "sub": neighbouring pixels differ little
        filtered.append(1)
        filtered += bytes(row[k] if k < 3 else (row[k] - row[k - 3]) & 0xFF for k in range(len(row)))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(filtered), 9)) +
                     chunk(b"IEND", b""))


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    faces = {face: face_rows(face) for face in FACES}
    for face, rows in faces.items():
        write_png(folder / f"{face}.png", rows)

    black = bytes(3 * FACE)
    cross = [[black] * 4 for _ in range(3 * FACE)]
    for face, (column, row) in CROSS.items():
        for j, pixels in enumerate(faces[face]):
            cross[row * FACE + j][column] = pixels
    write_png(folder / "cross.png", [b"".join(cells) for cells in cross])

    width, height = EQUIRECTANGULAR
    write_png(folder / "equirectangular.png",
              [b"".join(colour((i + 0.5) / width * 360 - 180, 90 - (j + 0.5) / height * 180) for i in range(width))
               for j in range(height)])

    width, height = CYLINDER
    write_png(folder / "cylinder.png",
              [b"".join(colour((i + 0.5) / width * 360 - 180,
                               math.degrees(math.atan((0.5 - (j + 0.5) / height) * CYLINDER_HEIGHT_OVER_RADIUS)))
                        for i in range(width)) for j in range(height)])


if __name__ == "__main__":
    main()
