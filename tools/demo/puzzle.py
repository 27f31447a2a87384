"""Draws the drag-and-drop game of the bridge: a board with three empty
places and the three pieces that fill them.

Usage: puzzle.py TOUR_DIR
  media/games/puzzle-board.png, puzzle-piece-1.png ... puzzle-piece-3.png
  media/games/puzzle-targets.json   each piece's place on the board (pixels from
                                    the top-left corner) and its feedback text
"""
import json
import math
import sys
from pathlib import Path

from PIL import Image, ImageDraw

WIDTH, HEIGHT = 768, 432
WATER_Y, DECK_Y = 330, 190
ARCHES = [(214, 92), (384, 92), (554, 92)]  # centre x and radius of each arch

# (piece, box on the board (left, top, right, bottom), feedback FR, feedback EN)
PIECES = [
    ("puzzle-piece-1.png", (356, 240, 412, 296), "La clé de voûte tient toute l'arche !",
     "The keystone holds the whole arch up!"),
    ("puzzle-piece-2.png", (274, 262, 324, 362), "La pile pointue fend le courant.",
     "The pointed pier splits the current."),
    ("puzzle-piece-3.png", (605, 54, 645, 168), "Le réverbère éclaire le pont la nuit.",
     "The lamp lights the bridge at night."),
]


def drawing():
    picture = Image.new("RGB", (WIDTH, HEIGHT), (196, 222, 240))
    draw = ImageDraw.Draw(picture)
    for y in range(WATER_Y):
        k = y / WATER_Y
        draw.line([(0, y), (WIDTH, y)], fill=(int(150 + 60 * k), int(195 + 35 * k), int(238 + 10 * k)))
    draw.polygon([(0, 250), (120, 215), (260, 235), (420, 205), (600, 230), (768, 210), (768, 330), (0, 330)],
                 fill=(128, 160, 110))
    draw.rectangle([0, WATER_Y, WIDTH, HEIGHT], fill=(70, 120, 140))
    for i in range(14):
        y = WATER_Y + 8 + i * 7
        draw.line([(30 + (i * 53) % 200, y), (130 + (i * 53) % 200, y)], fill=(120, 170, 185), width=2)
    stone, joint = (196, 182, 156), (150, 136, 112)
    draw.rectangle([40, DECK_Y, 728, WATER_Y + 6], fill=stone)
    for y in range(DECK_Y + 16, WATER_Y, 18):
        draw.line([(40, y), (728, y)], fill=joint, width=1)
    for cx, r in ARCHES:
        draw.pieslice([cx - r, WATER_Y - r + 40, cx + r, WATER_Y + r + 40], 180, 360, fill=(52, 86, 100))
        draw.rectangle([cx - r, WATER_Y, cx + r, HEIGHT], fill=(70, 120, 140))
        for k in range(9):
            a = math.pi + k * math.pi / 8
            x0, y0 = cx + r * math.cos(a), WATER_Y + 40 + r * math.sin(a)
            x1, y1 = cx + (r + 18) * math.cos(a), WATER_Y + 40 + (r + 18) * math.sin(a)
            draw.line([(x0, y0), (x1, y1)], fill=joint, width=2)
        draw.polygon([(cx - 12, WATER_Y + 40 - r - 20), (cx + 12, WATER_Y + 40 - r - 20), (cx + 8, WATER_Y + 40 - r + 2),
                      (cx - 8, WATER_Y + 40 - r + 2)], fill=(170, 150, 120), outline=joint)
    for px in (299, 469):
        draw.polygon([(px - 22, WATER_Y + 6), (px + 22, WATER_Y + 6), (px, WATER_Y + 30)], fill=(176, 160, 134))
    draw.rectangle([40, DECK_Y - 24, 728, DECK_Y], fill=(206, 194, 170), outline=joint)
    for lx in (110, 625):
        draw.rectangle([lx - 3, DECK_Y - 95, lx + 3, DECK_Y - 24], fill=(40, 40, 44))
        draw.rectangle([lx - 12, DECK_Y - 118, lx + 12, DECK_Y - 95], fill=(250, 225, 140), outline=(40, 40, 44))
        draw.polygon([(lx - 15, DECK_Y - 118), (lx + 15, DECK_Y - 118), (lx, DECK_Y - 132)], fill=(40, 40, 44))
    return picture


def dashed(draw, box, colour, dash=8):
    left, top, right, bottom = box
    for x in range(left, right, dash * 2):
        draw.line([(x, top), (min(x + dash, right), top)], fill=colour, width=3)
        draw.line([(x, bottom), (min(x + dash, right), bottom)], fill=colour, width=3)
    for y in range(top, bottom, dash * 2):
        draw.line([(left, y), (left, min(y + dash, bottom))], fill=colour, width=3)
        draw.line([(right, y), (right, min(y + dash, bottom))], fill=colour, width=3)


def main(tour):
    out = Path(tour) / "media" / "games"
    out.mkdir(parents=True, exist_ok=True)
    picture = drawing()
    board = picture.copy()
    draw = ImageDraw.Draw(board)
    targets = []
    for name, box, feedback_fr, feedback_en in PIECES:
        picture.crop(box).save(out / name, optimize=True)
        draw.rectangle(box, fill=(244, 238, 222))
        dashed(draw, box, (120, 100, 80))
        targets.append({"piece": "media/games/" + name, "box": list(box),
                        "centre": [(box[0] + box[2]) / 2, (box[1] + box[3]) / 2],
                        "feedback": {"FRENCH": feedback_fr, "ENGLISH": feedback_en}})
    board.save(out / "puzzle-board.png", optimize=True)
    (out / "puzzle-targets.json").write_text(
        json.dumps({"board": [WIDTH, HEIGHT], "targets": targets}, ensure_ascii=False, indent=2) + "\n",
        encoding="utf-8")
    print("puzzle: board and %d pieces" % len(PIECES))


if __name__ == "__main__":
    main(sys.argv[1])
