"""Lighting, sky and surface looks for the ray caster in render.py."""
import math
from dataclasses import dataclass

import numpy as np

import render
import town


@dataclass
class Light:
    name: str
    sun_azimuth: float        # degrees clockwise from north
    sun_elevation: float      # degrees
    sun_colour: tuple
    ambient: tuple
    zenith: tuple
    horizon: tuple
    sun_glow: tuple
    lit_windows: float        # share of windows lit from inside
    lamps_on: bool
    stars: bool
    disc_size: float = 0.9    # sun or moon disc, degrees
    floodlights: float = 0.0  # how strongly floodlit monuments glow

    def direction(self):
        az, el = math.radians(self.sun_azimuth), math.radians(self.sun_elevation)
        return np.array([math.sin(az) * math.cos(el), math.sin(el), math.cos(az) * math.cos(el)])


LIGHTS = {
    "day": Light("day", 225, 40, (1.05, 1.0, 0.92), (0.42, 0.46, 0.55), (0.24, 0.45, 0.85),
                 (0.72, 0.83, 0.95), (1.0, 0.95, 0.8), 0.0, False, False),
    "dusk": Light("dusk", 262, 3.5, (1.0, 0.55, 0.28), (0.30, 0.24, 0.30), (0.24, 0.26, 0.50),
                  (1.0, 0.58, 0.32), (1.0, 0.5, 0.2), 0.25, True, False, 1.4, 0.12),
    "night": Light("night", 120, 35, (0.16, 0.19, 0.28), (0.05, 0.06, 0.10), (0.005, 0.01, 0.04),
                   (0.05, 0.07, 0.14), (0.7, 0.75, 0.85), 0.55, True, True, 1.2, 0.5),
}

WINDOW_LIGHT = np.array([1.0, 0.78, 0.42])
GLASS = np.array([0.13, 0.16, 0.20])


def _hash(*ints):
    h = np.uint32(2166136261) * np.ones_like(ints[0], dtype=np.uint32)
    for v in ints:
        h = (h ^ (np.asarray(v).astype(np.int64) & 0xffffffff).astype(np.uint32)) * np.uint32(16777619)
        h ^= h >> np.uint32(13)
    return (h & np.uint32(0xffff)).astype(np.float64) / 65535.0


# --- sky ---------------------------------------------------------------------------------------------

def hills(azimuth):
    """The wooded hills around the valley: their height in degrees at each azimuth (radians)."""
    return 2.2 + 1.3 * np.sin(3 * azimuth + 0.4) + 0.8 * np.sin(7 * azimuth + 1.3) + 0.35 * np.sin(17 * azimuth)


def sky(dirs, light):
    elevation = np.degrees(np.arcsin(np.clip(dirs[:, 1], -1, 1)))
    azimuth = np.arctan2(dirs[:, 0], dirs[:, 2])
    k = np.clip(elevation / 90, 0, 1)[:, None] ** 0.5
    colour = np.array(light.horizon) * (1 - k) + np.array(light.zenith) * k
    sun = light.direction()
    cos_sun = np.clip(dirs @ sun, -1, 1)
    angle = np.degrees(np.arccos(cos_sun))
    glow = np.exp(-angle / (12 if light.name != "dusk" else 35))[:, None]
    colour = colour + glow * np.array(light.sun_glow) * (0.35 if light.name != "night" else 0.05)
    disc = (angle < light.disc_size)[:, None]
    colour = np.where(disc, np.array(light.sun_glow) * (1.6 if light.name != "night" else 1.0), colour)
    if light.stars:
        cell = np.floor(dirs * 400).astype(np.int64)
        star = (_hash(cell[:, 0], cell[:, 1], cell[:, 2]) > 0.9985) & (elevation > 4)
        colour = np.where(star[:, None], 0.8, colour)
    ridge = hills(azimuth)
    hill = (elevation < ridge) & (elevation > -1)
    level = float(np.mean(light.ambient)) / 0.48
    far = np.array(light.horizon) * 0.3 + np.array([0.40, 0.52, 0.36]) * level * 0.7
    shade_h = 0.85 + 0.15 * _hash(np.floor(azimuth * 300).astype(np.int64))
    colour = np.where(hill[:, None], far * shade_h[:, None], colour)
    return colour


def fog(colour, t, light):
    k = (1 - np.exp(-np.minimum(t, 5000) / 420))[:, None]
    return colour * (1 - k) + np.array(light.horizon) * 0.9 * k


# --- surfaces --------------------------------------------------------------------------------------

def value_noise(x, z, scale, seed=0):
    """Smooth noise in [0, 1]: hashed grid values, interpolated."""
    gx, gz = x / scale, z / scale
    ix, iz = np.floor(gx).astype(np.int64), np.floor(gz).astype(np.int64)
    fx, fz = gx - ix, gz - iz
    fx, fz = fx * fx * (3 - 2 * fx), fz * fz * (3 - 2 * fz)
    corner = lambda dx, dz: _hash(ix + dx, iz + dz, seed)
    top = corner(0, 0) * (1 - fx) + corner(1, 0) * fx
    bottom = corner(0, 1) * (1 - fx) + corner(1, 1) * fx
    return top * (1 - fz) + bottom * fz


def _near_street(x, z, streets):
    best = np.full(len(x), 1e9)
    for s in streets:
        for a, b in zip(s.points, s.points[1:]):
            dx, dz = b[0] - a[0], b[1] - a[1]
            tt = np.clip(((x - a[0]) * dx + (z - a[1]) * dz) / (dx * dx + dz * dz), 0, 1)
            best = np.minimum(best, np.hypot(x - a[0] - tt * dx, z - a[1] - tt * dz) - s.width / 2)
    return best


def _in_polygon(x, z, polygon):
    inside = np.zeros(len(x), dtype=bool)
    for (x0, z0), (x1, z1) in zip(polygon, polygon[1:] + polygon[:1]):
        crosses = (z0 > z) != (z1 > z)
        with np.errstate(divide="ignore", invalid="ignore"):
            xc = x0 + (z - z0) * (x1 - x0) / (z1 - z0)
        inside ^= crosses & (x < xc)
    return inside


def ground(points, t):
    """Base colour of the ground and whether it is water."""
    x, z = points[:, 0], points[:, 2]
    street = _near_street(x, z, town.STREETS) < 0
    square = np.zeros(len(x), dtype=bool)
    for polygon in town.SQUARES.values():
        square |= _in_polygon(x, z, polygon)
    water = (x > town.RIVER_X[0]) & (x < town.RIVER_X[1])
    fields = (x < -5) & ~street
    cell = 0.32
    iz = np.floor(z / cell).astype(np.int64)
    shifted = x / cell + 0.5 * (iz % 2)
    ix = np.floor(shifted).astype(np.int64)
    jitter = _hash(ix, iz)[:, None]
    fx, fz = shifted - ix, z / cell - iz
    joint = ((np.minimum(fx, 1 - fx) < 0.07) | (np.minimum(fz, 1 - fz) < 0.07))[:, None]
    fade = np.clip(t / 25, 0, 1)[:, None]
    wear = value_noise(x, z, 6.0, 3)[:, None]
    cobble = np.array([0.58, 0.55, 0.50]) * (0.88 + 0.2 * jitter * (1 - fade) + 0.12 * wear)
    cobble = np.where(joint, cobble * (0.72 + 0.28 * fade), cobble)
    plain = np.array([0.60, 0.56, 0.48]) * (0.85 + 0.2 * wear)
    patches = value_noise(x, z, 4.0, 1)[:, None] * 0.6 + value_noise(x, z, 1.0, 2)[:, None] * 0.4 * (1 - fade)
    grass = np.array([0.30, 0.44, 0.19]) * (0.78 + 0.4 * patches)
    colour = np.where((street | square)[:, None], cobble, plain)
    colour = np.where(fields[:, None], grass, colour)
    return colour, water


def _windows(solid, u, y, normal, light):
    """Walls with rows of windows and shutters; ground-floor doors. Returns colour and emission."""
    base = np.array(solid.colour)
    n = len(u)
    storey, spacing = 3.0, 3.0
    row = np.floor((y - 0.9) / storey).astype(np.int64)
    ry = (y - 0.9) - row * storey
    col = np.floor(u / spacing + 0.5).astype(np.int64)
    ru = u - col * spacing
    vertical = np.abs(normal[:, 1]) < 0.5
    face = np.round(np.arctan2(normal[:, 0], normal[:, 2]) * 2 / math.pi).astype(np.int64)
    window = vertical & (row >= 0) & (np.abs(ru) < 0.55) & (ry > 0.5) & (ry < 2.1)
    door = vertical & (np.abs(ru) < 0.6) & (y < 2.3) & (_hash(col, face, solid.seed) < 0.3)
    shutter = vertical & (row >= 0) & (np.abs(ru) >= 0.55) & (np.abs(ru) < 1.05) & (ry > 0.5) & (ry < 2.1)
    shutter_colour = [np.array(c) for c in ((0.25, 0.40, 0.32), (0.30, 0.38, 0.52), (0.55, 0.30, 0.22),
                                            (0.70, 0.68, 0.60))][solid.seed % 4]
    noise = 0.94 + 0.08 * _hash(np.floor(u * 2).astype(np.int64), np.floor(y * 2).astype(np.int64), solid.seed)
    colour = base * noise[:, None]
    colour = np.where(shutter[:, None], shutter_colour, colour)
    colour = np.where(window[:, None], GLASS, colour)
    colour = np.where(door[:, None], np.array([0.32, 0.22, 0.15]), colour)
    lit = window & (_hash(col, row, face, solid.seed + 7) < light.lit_windows)
    emission = np.where(lit[:, None], WINDOW_LIGHT * 0.9, 0.0) * np.ones((n, 3))
    return colour, emission, window


def _stone(solid, u, y, normal):
    course = np.floor(y / 0.55).astype(np.int64)
    block = np.floor(u / 1.1 + 0.5 * (course % 2)).astype(np.int64)
    joint = (np.abs(y / 0.55 - np.round(y / 0.55)) < 0.06) | \
            (np.abs(u / 1.1 + 0.5 * (course % 2) - np.round(u / 1.1 + 0.5 * (course % 2))) < 0.03)
    shade = 0.88 + 0.18 * _hash(course, block, solid.seed)
    colour = np.array(solid.colour) * shade[:, None]
    return np.where(joint[:, None], colour * 0.75, colour)


def _clock(u, y, centre_y, radius, colour):
    """A clock face painted at (u = 0, y = centre_y) with its hands at ten past ten."""
    du, dy = u, y - centre_y
    r = np.hypot(du, dy)
    dial = r < radius
    ring = dial & (r > radius * 0.88)
    angle = np.arctan2(du, dy)
    hands = np.zeros(len(u), dtype=bool)
    for hand_angle, length in ((math.radians(300), 0.55), (math.radians(60), 0.8)):
        along = du * math.sin(hand_angle) + dy * math.cos(hand_angle)
        across = du * math.cos(hand_angle) - dy * math.sin(hand_angle)
        hands |= (along > 0) & (along < radius * length) & (np.abs(across) < radius * 0.05)
    ticks = dial & (r > radius * 0.72) & (r < radius * 0.85) & \
        (np.abs(((angle + math.pi / 12) % (math.pi / 6)) - math.pi / 12) < 0.05)
    out = np.where(dial[:, None], np.array([0.93, 0.91, 0.84]), colour)
    out = np.where((ring | hands | ticks)[:, None], np.array([0.12, 0.10, 0.08]), out)
    return out


def _arch(u, y, half_width, spring):
    """Inside a round-headed opening centred on u = 0, springing at `spring`."""
    return (np.abs(u) < half_width) & ((y < spring) | (np.hypot(u, y - spring) < half_width))


def surface(solid, points, normals, light):
    """Base colour and emitted light of the points of one solid."""
    u, y = render.local_coords(solid, points, normals)
    n = len(points)
    emission = np.zeros((n, 3))
    kind = solid.material
    if kind == "wall":
        colour, emission, _ = _windows(solid, u, y, normals, light)
    elif kind == "roof":
        stripe = (np.abs(((y * 3.2) % 1) - 0.5) > 0.42)[:, None]
        shade = (0.9 + 0.15 * _hash(np.floor(u * 1.5).astype(np.int64), np.floor(y * 3.2).astype(np.int64),
                                     solid.seed))[:, None]
        colour = np.array(solid.colour) * shade * np.where(stripe, 0.78, 1.0)
    elif kind in ("stone", "gate", "tower"):
        colour = _stone(solid, u, y, normals)
        west = normals[:, 0] < -0.9
        if kind == "gate":
            colour = np.where(west[:, None], _clock(u, y, 13.0, 1.5, colour), colour)
            colour = np.where(_arch(u, y, 2.5, 3.6)[:, None] & (np.abs(normals[:, 1]) < 0.5)[:, None],
                              colour * 0.45, colour)
        if kind == "tower":
            door = west & _arch(u, y, 1.4, 2.6)
            colour = np.where(door[:, None], np.array([0.30, 0.19, 0.12]), colour)
            tympan = west & _arch(u, y, 2.1, 2.6) & ~_arch(u, y, 1.4, 2.6) & (y > 2.6)
            colour = np.where(tympan[:, None], np.array([0.78, 0.72, 0.60]), colour)
            belfry = (np.abs(normals[:, 1]) < 0.5) & (y > 20)
            louvre = belfry & (_arch(u - 1.2, y - 20, 0.6, 1.6) | _arch(u + 1.2, y - 20, 0.6, 1.6))
            colour = np.where(louvre[:, None], np.array([0.08, 0.07, 0.07]), colour)
            colour = np.where(west[:, None], _clock(u, y, 16.0, 1.2, colour), colour)
            emission = np.where((door & (light.lit_windows > 0.3))[:, None], WINDOW_LIGHT * 0.25, emission)
    elif kind == "timber":
        grain = (0.85 + 0.2 * _hash(np.floor(u * 8).astype(np.int64), solid.seed))[:, None]
        colour = np.array(solid.colour) * grain
    elif kind == "leaves":
        # Clumps of leaves: smooth noise at two sizes, speckled by single leaves.
        x, y, z = points[:, 0], points[:, 1], points[:, 2]
        clumps = sum(0.6 * value_noise(p, q, 0.8, 5 + k) + 0.4 * value_noise(p, q, 0.3, 8 + k)
                     for k, (p, q) in enumerate(((x, y), (y, z), (x, z)))) / 3
        cell = np.floor(points / 0.1).astype(np.int64)
        leaf = _hash(cell[:, 0], cell[:, 1], cell[:, 2])
        colour = np.array(solid.colour) * (0.45 + 0.9 * clumps + 0.15 * leaf)[:, None]
    elif kind == "lantern":
        colour = np.array(solid.colour) * np.ones((n, 3))
        if light.lamps_on:
            emission = np.ones((n, 3)) * np.array([1.4, 1.1, 0.6])
    elif kind == "wheel":
        hub_z, hub_y = solid.frame[0]
        angle = np.arctan2(points[:, 1] - hub_y, points[:, 2] - hub_z)
        spoke = np.abs(((angle * 8 / math.pi) % 1) - 0.5) > 0.38
        colour = np.where(spoke[:, None], np.array(solid.colour) * 0.55, np.array(solid.colour))
    else:
        colour = np.array(solid.colour) * np.ones((n, 3))
    if solid.floodlit and light.floodlights:
        # Warm floodlights from the ground, fading with height.
        fade = np.clip(1.1 - y / 45, 0.2, 1)[:, None]
        emission = emission + colour * np.array([1.0, 0.85, 0.6]) * light.floodlights * fade
    return colour, emission


def lamp_glow(dirs, t, eye, lamps, light):
    """A soft halo around lit lanterns, added over the picture."""
    glow = np.zeros((len(dirs), 3))
    if not light.lamps_on:
        return glow
    for lamp in lamps:
        to = lamp - eye
        distance = np.linalg.norm(to)
        cos = dirs @ (to / distance)
        visible = t >= distance - 0.6
        angle = np.degrees(np.arccos(np.clip(cos, -1, 1)))
        size = 40.0 / distance
        glow += (visible * np.exp(-angle / size) * 0.55)[:, None] * np.array([1.0, 0.75, 0.4])
    return glow
