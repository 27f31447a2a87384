"""The town as solids for the ray caster: houses from town.houses(), the
ramparts, and the five landmarks."""
import math

import numpy as np

import town
from render import box, convex, cylinder, gable_roof, oriented_box, pyramid, sphere, wheel

STONE = (0.74, 0.69, 0.60)
LIGHT_STONE = (0.82, 0.78, 0.68)
TILES = [(0.62, 0.30, 0.20), (0.55, 0.27, 0.19), (0.48, 0.30, 0.24), (0.36, 0.36, 0.40)]
SLATE = (0.30, 0.32, 0.37)
OAK = (0.42, 0.29, 0.18)
IRON = (0.12, 0.12, 0.13)

# The street lamps (x, y of the lantern, z): one on Place du Marché is a hotspot.
LAMPS = [(156.0, 4.1, 6.0), (196.0, 4.1, 52.0), (312.0, 4.1, -36.0), (498.0, 4.1, 28.0), (652.0, 4.1, -62.0)]


def house_solids(house):
    cx, cz = house.centre
    walls = oriented_box(cx, cz, house.width, house.depth, house.angle, 0.0, house.height, "wall",
                         house.wall, seed=house.seed)
    roof = gable_roof(cx, cz, house.width, house.depth, house.angle, house.height, house.roof, "roof",
                      TILES[house.seed % len(TILES)], seed=house.seed)
    return [walls, roof]


def gate():
    def passage(u, y, normal):
        # The road runs through the gate from west to east.
        return (np.abs(normal[:, 0]) > 0.9) & (np.abs(u) < 2.5) & ((y < 3.6) | (np.hypot(u, y - 3.6) < 2.5))
    return [box(-4, 0, -5, 4, 16, 5, "gate", STONE, holes=passage, floodlit=True),
            pyramid(0, 0, 6.6, 16, 22, 4, "roof", SLATE, turn=-math.pi / 4),
            box(-1.5, 0, 5, 1.5, 6.5, 36, "stone", STONE, seed=3),
            box(-1.5, 0, -80, 1.5, 6.5, -5, "stone", STONE, seed=4),
            cylinder(0, 40, 4.0, 0, 14, "stone", LIGHT_STONE, seed=5),
            pyramid(0, 40, 4.6, 14, 20, 10, "roof", SLATE),
            box(-1.5, 0, 44, 1.5, 6.5, 110, "stone", STONE, seed=6)]


def market_hall():
    solids = [gable_roof(170, 35, 24, 14, 0.0, 4.2, 5.5, "roof", TILES[0], overhang=0.8, seed=11, floodlit=True)]
    for x in np.arange(158.5, 182, 4.7):
        for z in (28.5, 41.5):
            solids.append(box(x - 0.25, 0, z - 0.25, x + 0.25, 4.3, z + 0.25, "timber", OAK, seed=int(x)))
    for z in (33.0, 37.0):
        for x in (158.5, 181.5):
            solids.append(box(x - 0.25, 0, z - 0.25, x + 0.25, 4.3, z + 0.25, "timber", OAK, seed=int(z)))
    solids.append(box(157.7, 4.0, 27.7, 182.3, 4.4, 42.3, "timber", OAK, seed=2))
    return solids


def fountain():
    return [cylinder(328, -21, 3.0, 0, 0.7, "stone", LIGHT_STONE, seed=21),
            cylinder(328, -21, 2.7, 0, 0.74, "water", (0.2, 0.35, 0.4)),
            cylinder(328, -21, 0.35, 0, 2.4, "stone", LIGHT_STONE, seed=22),
            cylinder(328, -21, 1.3, 2.3, 2.7, "stone", LIGHT_STONE, seed=23),
            sphere(328, 3.0, -21, 0.45, "stone", (0.45, 0.55, 0.50), seed=24)]


def tree(x, z, height=4.0, crown=4.0):
    return [cylinder(x, z, 0.4, 0, height + 1, "timber", (0.35, 0.27, 0.20)),
            sphere(x, height + crown * 0.8, z, crown, "leaves", (0.30, 0.45, 0.20))]


def church():
    return [box(508.5, 0, 43, 537, 14, 57, "stone", LIGHT_STONE, seed=31, floodlit=True),
            gable_roof(522.75, 50, 28.5, 14, 0.0, 14, 6, "roof", SLATE, overhang=0.3, seed=32),
            box(501.5, 0, 46.5, 508.5, 26, 53.5, "tower", LIGHT_STONE, seed=33, floodlit=True),
            pyramid(505, 50, 4.2, 26, 42, 8, "roof", SLATE, turn=math.pi / 8, floodlit=True)]


def bridge():
    def arches(u, y, normal):
        # Three round arches through the bridge, seen from upstream and downstream; they are
        # symmetric about the middle one, so the direction of u on each face does not matter.
        across = np.abs(normal[:, 2]) > 0.9
        opening = np.zeros(len(u), dtype=bool)
        for offset in (-14.0, 0.0, 14.0):
            opening |= np.hypot(u - offset, y + 2.2) < 4.3
        return across & opening

    z0, z1 = town.BRIDGE_Z
    water = town.WATER_LEVEL
    deck = box(656, water, z0, 720, 2.8, z1, "stone", STONE, holes=arches, seed=41, frame=((688.0, -60.0), 0.0))
    parapets = [box(656, 2.8, z0, 720, 3.8, z0 + 0.5, "stone", STONE, seed=42),
                box(656, 2.8, z1 - 0.5, 720, 3.8, z1, "stone", STONE, seed=43)]
    ramps = [ramp(646, 656, z0, z1, rising=True), ramp(720, 730, z0, z1, rising=False)]
    west, east = town.RIVER_X
    quays = [box(west - 1.2, water, -220, west, 0.5, 140, "stone", STONE, seed=46),
             box(east, water, -220, east + 1.2, 0.5, 140, "stone", STONE, seed=47)]
    mill = [box(714, 0, -30, 726, 8, -18, "wall", (0.80, 0.72, 0.58), seed=44),
            gable_roof(720, -24, 12, 12, 0.0, 8, 4, "roof", TILES[1], seed=45),
            wheel(712.0, -0.5, -24.0, 3.2, 0.8, 12, "wheel", OAK)]
    return [deck] + parapets + ramps + quays + mill


def ramp(x0, x1, z0, z1, rising):
    """The cobbled slope from the quay up to the bridge's deck."""
    slope = 2.8 / (x1 - x0)
    top = ((-slope, 1.0, 0.0), -slope * x0) if rising else ((slope, 1.0, 0.0), slope * x1)
    planes = [top, ((0, -1, 0), 0.0), ((1, 0, 0), x1), ((-1, 0, 0), -x0), ((0, 0, 1), z1), ((0, 0, -1), -z0)]
    return convex(planes, "stone", STONE, [(x0, 0, z0), (x1, 2.8, z1)], frame=(((x0 + x1) / 2, -60.0), 0.0))


def lamp(x, y, z):
    return [cylinder(x, z, 0.09, 0, y - 0.3, "metal", IRON),
            box(x - 0.25, y - 0.3, z - 0.25, x + 0.25, y + 0.3, z + 0.25, "lantern", (0.9, 0.85, 0.6)),
            pyramid(x, z, 0.4, y + 0.3, y + 0.6, 4, "metal", IRON)]


def town_solids():
    solids = gate() + market_hall() + fountain() + church() + bridge()
    solids += tree(314, -10) + tree(302, -36, 3.5, 3.2) + tree(470, 62, 4.5, 4.5) + tree(-40, 30, 4, 5) + \
        tree(-45, -40, 5, 5.5) + tree(640, 40, 4, 4) + tree(730, -20, 4, 5) + tree(735, -110, 4, 4.5)
    for lx, ly, lz in LAMPS:
        solids += lamp(lx, ly, lz)
    for house in town.houses():
        solids += house_solids(house)
    return solids


def solids_near(x, z, radius=260.0):
    """What can be seen from (x, z): nearer solids first, so that rays settle early."""
    near = [s for s in town_solids() if math.hypot(s.centre[0] - x, s.centre[2] - z) < radius + s.radius]
    return sorted(near, key=lambda s: math.hypot(s.centre[0] - x, s.centre[2] - z))


def lamp_points():
    return [np.array(p) for p in LAMPS]

