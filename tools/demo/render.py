"""A small ray caster: convex solids, vertical cylinders and spheres over a
ground plane, lit by one sun (or moon) with shadows, under a painted sky.

Frame: x east, y up, z north (the panorama viewer's x right, y up, z forward
when its front face looks north). Everything is numpy over all rays at once.
"""
import math
from dataclasses import dataclass, field

import numpy as np

EPS = 1e-3
FAR = 1e9


@dataclass
class Solid:
    """One primitive and its look. `kind` is "convex" (planes: normal . p <= d
    inside), "cylinder" (vertical: centre x, z, radius, y0, y1) or "sphere"."""
    kind: str
    shape: tuple
    material: str
    colour: tuple = (0.8, 0.8, 0.8)
    frame: tuple = ((0.0, 0.0), 0.0)   # (centre x, z), angle of the local u axis
    seed: int = 0
    holes: object = None               # fn(local u, y, normal) -> mask of hits that pass through
    floodlit: bool = False             # lit from below at night
    centre: np.ndarray = field(default=None)
    radius: float = 0.0


def convex(planes, material, colour, corners, **kw):
    """`planes`: (normal, d) pairs; `corners`: points spanning the solid (for its bound)."""
    pts = np.array(corners, dtype=np.float64)
    lo, hi = pts.min(0), pts.max(0)
    normals = np.array([n for n, _ in planes], dtype=np.float64)
    lengths = np.linalg.norm(normals, axis=1)
    shape = (normals / lengths[:, None], np.array([d for _, d in planes]) / lengths)
    return Solid("convex", shape, material, colour, centre=(lo + hi) / 2,
                 radius=float(np.linalg.norm(hi - lo) / 2), **kw)


def box(x0, y0, z0, x1, y1, z1, material, colour, **kw):
    planes = [((1, 0, 0), x1), ((-1, 0, 0), -x0), ((0, 1, 0), y1), ((0, -1, 0), -y0),
              ((0, 0, 1), z1), ((0, 0, -1), -z0)]
    kw.setdefault("frame", (((x0 + x1) / 2, (z0 + z1) / 2), 0.0))
    return convex(planes, material, colour, [(x0, y0, z0), (x1, y1, z1)], **kw)


def oriented_box(cx, cz, width, depth, angle, y0, y1, material, colour, **kw):
    """A box turned by `angle` (radians, from the x axis towards z); width along its u axis."""
    u = (math.cos(angle), 0.0, math.sin(angle))
    v = (-math.sin(angle), 0.0, math.cos(angle))
    cu = cx * u[0] + cz * u[2]
    cv = cx * v[0] + cz * v[2]
    planes = [(u, cu + width / 2), (tuple(-c for c in u), -(cu - width / 2)),
              (v, cv + depth / 2), (tuple(-c for c in v), -(cv - depth / 2)),
              ((0, 1, 0), y1), ((0, -1, 0), -y0)]
    r = math.hypot(width, depth) / 2
    return convex(planes, material, colour, [(cx - r, y0, cz - r), (cx + r, y1, cz + r)],
                  frame=((cx, cz), angle), **kw)


def gable_roof(cx, cz, width, depth, angle, eaves, rise, material, colour, overhang=0.4, **kw):
    """A two-slope roof whose ridge runs along the u axis (the street)."""
    hw, hd = width / 2 + overhang, depth / 2 + overhang
    u = np.array([math.cos(angle), 0.0, math.sin(angle)])
    v = np.array([-math.sin(angle), 0.0, math.cos(angle)])
    up = np.array([0.0, 1.0, 0.0])
    c = np.array([cx, 0.0, cz])
    ridge = c + up * (eaves + rise)
    planes = [(tuple(u), float(u @ c + hw)), (tuple(-u), float(-(u @ c) + hw)), (tuple(-up), -eaves)]
    for side in (1, -1):
        n = side * v * rise + up * hd
        planes.append((tuple(n), float(n @ ridge)))
    r = math.hypot(hw, hd)
    return convex(planes, material, colour, [(cx - r, eaves, cz - r), (cx + r, eaves + rise, cz + r)],
                  frame=((cx, cz), angle), **kw)


def pyramid(cx, cz, radius, y0, y1, sides, material, colour, turn=0.0, **kw):
    """A pointed roof or spire over a regular polygon of `sides` (circumradius `radius`)."""
    apothem = radius * math.cos(math.pi / sides)
    height = y1 - y0
    planes = [((0, -1, 0), -y0)]
    for k in range(sides):
        a = turn + (k + 0.5) * 2 * math.pi / sides
        n = np.array([math.cos(a) * height, apothem, math.sin(a) * height])
        apex = np.array([cx, y1, cz])
        planes.append((tuple(n), float(n @ apex)))
    return convex(planes, material, colour, [(cx - radius, y0, cz - radius), (cx + radius, y1, cz + radius)],
                  frame=((cx, cz), 0.0), **kw)


def wheel(cx, cy, cz, radius, thickness, sides, material, colour, **kw):
    """A polygonal disc standing in the y-z plane (a mill wheel seen from the river)."""
    planes = [((1, 0, 0), cx + thickness / 2), ((-1, 0, 0), -(cx - thickness / 2))]
    for k in range(sides):
        a = (k + 0.5) * 2 * math.pi / sides
        n = (0.0, math.cos(a), math.sin(a))
        planes.append((n, cy * n[1] + cz * n[2] + radius * math.cos(math.pi / sides)))
    return convex(planes, material, colour, [(cx - radius, cy - radius, cz - radius),
                                             (cx + radius, cy + radius, cz + radius)],
                  frame=((cz, cy), 0.0), **kw)


def cylinder(cx, cz, radius, y0, y1, material, colour, **kw):
    return Solid("cylinder", (cx, cz, radius, y0, y1), material, colour, frame=((cx, cz), 0.0),
                 centre=np.array([cx, (y0 + y1) / 2, cz]), radius=math.hypot(radius, (y1 - y0) / 2), **kw)


def sphere(cx, cy, cz, radius, material, colour, **kw):
    return Solid("sphere", (cx, cy, cz, radius), material, colour, frame=((cx, cz), 0.0),
                 centre=np.array([cx, cy, cz]), radius=radius, **kw)


# --- intersection ------------------------------------------------------------------------------

def _hits_bound(origins, dirs, solid):
    oc = origins - solid.centre
    b = np.einsum("ij,ij->i", oc, dirs) if oc.ndim == 2 else dirs @ oc
    c = (oc * oc).sum(-1) - solid.radius ** 2
    return (b * b - c >= 0) & ((b < 0) | (c < 0))


def _convex(o, d, shape):
    normals, offsets = shape
    denom = d @ normals.T                                  # (n, planes)
    num = offsets[None, :] - (o @ normals.T if o.ndim == 2 else (normals @ o)[None, :])
    with np.errstate(divide="ignore", invalid="ignore"):
        t = num / denom
    entering = denom < 0
    t_in = np.where(entering, t, -FAR)
    t_out = np.where(denom > 0, t, FAR)
    parallel_out = (denom == 0) & (num < 0)
    near = t_in.max(1)
    far = t_out.min(1)
    hit = (near <= far) & (near > EPS) & ~parallel_out.any(1)
    normal = normals[t_in.argmax(1)]
    return np.where(hit, near, FAR), normal


def _cylinder(o, d, shape):
    cx, cz, r, y0, y1 = shape
    ox = (o[..., 0] - cx) * np.ones(len(d))
    oz = (o[..., 2] - cz) * np.ones(len(d))
    oy = o[..., 1] * np.ones(len(d))
    a = d[:, 0] ** 2 + d[:, 2] ** 2
    b = ox * d[:, 0] + oz * d[:, 2]
    c = ox * ox + oz * oz - r * r
    disc = b * b - a * c
    with np.errstate(invalid="ignore", divide="ignore"):
        ts = (-b - np.sqrt(disc)) / a
    y = oy + ts * d[:, 1]
    side = (disc >= 0) & (ts > EPS) & (y >= y0) & (y <= y1)
    t = np.where(side, ts, FAR)
    normal = np.stack([ox + ts * d[:, 0], np.zeros_like(ts), oz + ts * d[:, 2]], 1) / r
    with np.errstate(invalid="ignore", divide="ignore"):
        tc = np.where(d[:, 1] < 0, (y1 - oy) / d[:, 1], (y0 - oy) / d[:, 1])
    px, pz = ox + tc * d[:, 0], oz + tc * d[:, 2]
    cap = (tc > EPS) & (px * px + pz * pz <= r * r) & (tc < t)
    t = np.where(cap, tc, t)
    cap_normal = np.zeros_like(normal)
    cap_normal[:, 1] = np.where(d[:, 1] < 0, 1.0, -1.0)
    return t, np.where(cap[:, None], cap_normal, np.nan_to_num(normal))


def _sphere(o, d, shape):
    c = np.array(shape[:3])
    r = shape[3]
    oc = o - c
    b = np.einsum("ij,ij->i", oc, d) if oc.ndim == 2 else d @ oc
    cc = (oc * oc).sum(-1) - r * r
    disc = b * b - cc
    with np.errstate(invalid="ignore"):
        t = -b - np.sqrt(disc)
    hit = (disc >= 0) & (t > EPS)
    t = np.where(hit, t, FAR)
    p = o + np.nan_to_num(t)[:, None] * d
    return t, (p - c) / r


INTERSECT = {"convex": _convex, "cylinder": _cylinder, "sphere": _sphere}


def local_coords(solid, points, normals):
    """Horizontal position across a face (metres from the solid's centre) and height."""
    (cx, cz), angle = solid.frame
    tangent = np.stack([normals[:, 2], np.zeros(len(normals)), -normals[:, 0]], 1)
    length = np.linalg.norm(tangent, axis=1, keepdims=True)
    tangent = np.where(length > 1e-6, tangent / np.maximum(length, 1e-6),
                       np.array([math.cos(angle), 0.0, math.sin(angle)]))
    rel = points - np.array([cx, 0.0, cz])
    if solid.kind == "cylinder":
        # Round walls: the distance along the wall, so that stone courses wrap around.
        return solid.shape[2] * np.arctan2(rel[:, 0], rel[:, 2]), points[:, 1]
    return (rel * tangent).sum(1), points[:, 1]


class RayBins:
    """Rays sorted into cells, so that each solid is tested only against the
    rays that can reach it. Rays from one point (or mirrored to one point) are
    binned by direction; rays of one direction (towards the sun) by where they
    cross a plane across that direction."""

    def __init__(self, keys, cell_of_solid):
        order = np.argsort(keys, kind="stable")
        sorted_keys = keys[order]
        unique, starts = np.unique(sorted_keys, return_index=True)
        ends = np.append(starts[1:], len(keys))
        self._slices = {int(k): order[a:b] for k, a, b in zip(unique, starts, ends)}
        self._cells = cell_of_solid
        self._all = order

    def candidates(self, solid):
        cells = self._cells(solid)
        if cells is None:
            return self._all
        parts = [self._slices[c] for c in cells if c in self._slices]
        return np.sort(np.concatenate(parts)) if parts else np.zeros(0, dtype=np.int64)

    @staticmethod
    def from_point(point, dirs, degrees=1.5):
        """Rays leaving `point` (or lines through it), binned by azimuth and elevation."""
        cols, rows = int(360 / degrees), int(180 / degrees) + 1
        azimuth = np.degrees(np.arctan2(dirs[:, 0], dirs[:, 2])) % 360
        elevation = np.degrees(np.arcsin(np.clip(dirs[:, 1], -1, 1))) + 90
        keys = (elevation // degrees).astype(np.int64) * cols + (azimuth // degrees).astype(np.int64) % cols

        def cells(solid):
            offset = solid.centre - point
            distance = np.linalg.norm(offset)
            if distance <= solid.radius * 1.01:
                return None
            spread = math.degrees(math.asin(solid.radius / distance)) + degrees
            el = math.degrees(math.asin(offset[1] / distance)) + 90
            az = math.degrees(math.atan2(offset[0], offset[2])) % 360
            r0, r1 = int(max(0, el - spread) // degrees), int(min(180, el + spread) // degrees)
            if el - 90 + spread > 80 or el - 90 - spread < -80:
                columns = range(cols)
            else:
                wide = spread / math.cos(math.radians(abs(el - 90) + spread))
                columns = [c % cols for c in range(int((az - wide) // degrees), int((az + wide) // degrees) + 1)]
            return [r * cols + c for r in range(r0, r1 + 1) for c in columns]
        return RayBins(keys, cells)

    @staticmethod
    def along(direction, origins, cell=6.0):
        """Parallel rays, binned by where they cross the plane across `direction`."""
        e1 = np.cross(direction, [0.0, 1.0, 0.0] if abs(direction[1]) < 0.9 else [1.0, 0.0, 0.0])
        e1 /= np.linalg.norm(e1)
        e2 = np.cross(direction, e1)
        span = 1 << 20

        def key(p1, p2):
            return (np.floor(p1 / cell).astype(np.int64) + span // 2) * span + \
                np.floor(p2 / cell).astype(np.int64) + span // 2
        keys = key(origins @ e1, origins @ e2)

        def cells(solid):
            c1, c2 = solid.centre @ e1, solid.centre @ e2
            r = solid.radius
            return [int(key(np.array(a), np.array(b)))
                    for a in np.arange(math.floor((c1 - r) / cell), math.floor((c1 + r) / cell) + 1) * cell
                    for b in np.arange(math.floor((c2 - r) / cell), math.floor((c2 + r) / cell) + 1) * cell]
        return RayBins(keys, cells)


def trace(origins, dirs, solids, any_hit=False, bins=None):
    """Nearest hit per ray: (t, solid index or -1, normal). Ground excluded."""
    n = len(dirs)
    best_t = np.full(n, FAR)
    best_id = np.full(n, -1, dtype=np.int32)
    best_n = np.zeros((n, 3))
    for i, solid in enumerate(solids):
        cand = bins.candidates(solid) if bins is not None else np.arange(n)
        if len(cand) == 0:
            continue
        o = origins[cand] if origins.ndim == 2 else origins
        cand = cand[_hits_bound(o, dirs[cand], solid)]
        if any_hit:
            cand = cand[best_id[cand] < 0]
        if len(cand) == 0:
            continue
        o = origins[cand] if origins.ndim == 2 else origins
        t, normal = INTERSECT[solid.kind](o, dirs[cand], solid.shape)
        if solid.holes is not None:
            hit = t < FAR
            p = (o + np.where(hit, t, 0)[:, None] * dirs[cand])
            u, y = local_coords(solid, p, normal)
            t = np.where(hit & solid.holes(u, y, normal), FAR, t)
        closer = t < best_t[cand]
        idx = cand[closer]
        best_t[idx] = t[closer]
        best_id[idx] = i
        best_n[idx] = normal[closer]
    return best_t, best_id, best_n


# --- cameras -------------------------------------------------------------------------------------

# Cube faces in the viewer's order (0 top, 1 front, 2 left, 3 back, 4 right, 5 bottom): the ray of
# the picture's pixel (a right, b down, both in [-1, 1]), each face upright and unmirrored seen
# from the centre; the top face's upper edge lies towards the back, the bottom's towards the front.
FACES = {
    "top": lambda a, b: (a, np.ones_like(a), b),
    "front": lambda a, b: (a, -b, np.ones_like(a)),
    "left": lambda a, b: (-np.ones_like(a), -b, a),
    "back": lambda a, b: (-a, -b, -np.ones_like(a)),
    "right": lambda a, b: (np.ones_like(a), -b, -a),
    "bottom": lambda a, b: (a, -np.ones_like(a), -b),
}


def face_rays(face, size):
    c = (np.arange(size) + 0.5) / size * 2 - 1
    a, b = np.meshgrid(c, c)
    d = np.stack([x.ravel() for x in FACES[face](a, b)], 1)
    return d / np.linalg.norm(d, axis=1, keepdims=True)


def view_rays(pan, tilt, fov, width, height):
    """A perspective picture: pan clockwise from north, tilt up, vertical field of view."""
    p, t = math.radians(pan), math.radians(tilt)
    forward = np.array([math.sin(p) * math.cos(t), math.sin(t), math.cos(p) * math.cos(t)])
    right = np.array([math.cos(p), 0.0, -math.sin(p)])
    up = np.cross(forward, right)
    h = math.tan(math.radians(fov) / 2)
    xs = ((np.arange(width) + 0.5) / width * 2 - 1) * h * width / height
    ys = ((np.arange(height) + 0.5) / height * 2 - 1) * h
    a, b = np.meshgrid(xs, ys)
    d = forward + a.ravel()[:, None] * right - b.ravel()[:, None] * up
    return d / np.linalg.norm(d, axis=1, keepdims=True)
