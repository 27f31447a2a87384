"""Renders the demo tour's panoramas (six cube faces per face set) and the
gallery pictures.

Usage: panoramas.py TOUR_DIR [--size 1024] [--only POI] [--jobs 6]
  media/pano/<poi>/<light>-<face>.jpg     one face set per light of the POI
  media/pano/<view>/<light>-<face>.jpg    the same for each linked view (town.LINKED_VIEWS), 512²
  media/images/<poi>-<n>.jpg              gallery pictures (512 x 384)
  media/images/<poi>-1-dessin.jpg         the children's drawing of the first picture
"""
import argparse
import math
import os
from multiprocessing import Pool
from pathlib import Path

import numpy as np
from PIL import Image, ImageFilter, ImageOps

import render
import scene
import shade
import town

QUALITY = 85
SUPERSAMPLING = 3  # rays per pixel side, in halves: 3 renders 1536 rays across a 1024 face


class View:
    """What the rays of one picture hit; shaded again for each light."""

    def __init__(self, eye, dirs, solids):
        self.eye, self.dirs, self.solids = eye, dirs, solids
        t, ids, normals = render.trace(eye, dirs, solids, bins=render.RayBins.from_point(eye, dirs))
        with np.errstate(divide="ignore"):
            t_ground = np.where(dirs[:, 1] < 0, -eye[1] / dirs[:, 1], render.FAR)
            t_river = np.where(dirs[:, 1] < 0, (town.WATER_LEVEL - eye[1]) / dirs[:, 1], render.FAR)
        # The river runs below the quays: rays over it go down to the water.
        x = eye[0] + np.minimum(t_ground, 1e5) * dirs[:, 0]
        t_ground = np.where((x > town.RIVER_X[0]) & (x < town.RIVER_X[1]), t_river, t_ground)
        self.on_ground = t_ground < t
        self.t = np.where(self.on_ground, t_ground, t)
        self.ids = np.where(self.on_ground, -2, ids)
        self.normals = np.where(self.on_ground[:, None], np.array([0.0, 1.0, 0.0]), normals)
        self.points = eye + np.minimum(self.t, 1e5)[:, None] * dirs

    def shade(self, light):
        colour = shade.sky(self.dirs, light)
        base = np.zeros_like(colour)
        emission = np.zeros_like(colour)
        water = np.zeros(len(self.dirs), dtype=bool)
        ground = self.ids == -2
        if ground.any():
            base[ground], water[ground] = shade.ground(self.points[ground], self.t[ground])
        for i, solid in enumerate(self.solids):
            mine = self.ids == i
            if not mine.any():
                continue
            if solid.material == "water":
                water |= mine
                continue
            base[mine], emission[mine] = shade.surface(solid, self.points[mine], self.normals[mine], light)
        solid_hit = self.ids != -1
        lit = lighting(self.points[solid_hit], self.normals[solid_hit], self.solids, light, shadows=True)
        colour[solid_hit] = base[solid_hit] * lit + emission[solid_hit]
        levels = np.round(self.points[:, 1], 2)
        for level in np.unique(levels[water]):
            mine = water & (levels == level)
            colour[mine] = reflection(self.eye, self.points[mine], self.dirs[mine], self.solids, light)
        colour[solid_hit] = shade.fog(colour[solid_hit], self.t[solid_hit], light)
        colour += shade.lamp_glow(self.dirs, self.t, self.eye, scene.lamp_points(), light)
        return colour


def lighting(points, normals, solids, light, shadows):
    sun = light.direction()
    lambert = np.clip(normals @ sun, 0, 1)
    if shadows and len(points):
        facing = np.nonzero(lambert > 0)[0]
        origins = points[facing] + normals[facing] * 0.05
        _, blocker, _ = render.trace(origins, np.broadcast_to(sun, (len(facing), 3)).copy(), solids,
                                     any_hit=True, bins=render.RayBins.along(sun, origins))
        lambert[facing[blocker >= 0]] = 0
    sky_light = np.array(light.ambient) * (0.75 + 0.25 * normals[:, 1:2])
    return sky_light + lambert[:, None] * np.array(light.sun_colour)


def reflection(eye, points, dirs, solids, light):
    """Still water: a darkened mirror of the sky and of what stands on the banks."""
    mirrored = dirs * np.array([1.0, -1.0, 1.0])
    origins = points + np.array([0.0, 0.02, 0.0])
    # Mirrored rays all pass through the eye's image below the water.
    image = eye * np.array([1.0, -1.0, 1.0]) + np.array([0.0, 2 * points[0, 1], 0.0])
    t, ids, normals = render.trace(origins, mirrored, solids, bins=render.RayBins.from_point(image, mirrored))
    colour = shade.sky(mirrored, light)
    for i in np.unique(ids[ids >= 0]):
        mine = ids == i
        hit = origins[mine] + t[mine, None] * mirrored[mine]
        base, emission = shade.surface(solids[i], hit, normals[mine], light)
        colour[mine] = base * lighting(hit, normals[mine], solids, light, shadows=False) + emission
    ripple = 0.92 + 0.08 * np.sin(points[:, 0] * 3.1 + np.sin(points[:, 2] * 1.7) * 2)[:, None]
    return (colour * 0.62 + np.array([0.06, 0.13, 0.14]) * 0.38) * ripple


def to_image(colour, width, height):
    pixels = (np.clip(colour, 0, 1) ** (1 / 1.05) * 255 + 0.5).astype(np.uint8)
    return Image.fromarray(pixels.reshape(height, width, 3), "RGB")


def eye_of(poi):
    x, z = poi.stand
    return np.array([x, town.EYE_HEIGHT, z])


def render_face(task):
    key, face, size, out = task
    poi = town.view(key)
    eye = eye_of(poi)
    rays = size * SUPERSAMPLING // 2
    view = View(eye, render.face_rays(face, rays), scene.solids_near(*poi.stand))
    for light_name in poi.face_sets:
        image = to_image(view.shade(shade.LIGHTS[light_name]), rays, rays)
        image = image.resize((size, size), Image.LANCZOS)
        path = Path(out) / key / ("%s-%s.jpg" % (light_name, face))
        path.parent.mkdir(parents=True, exist_ok=True)
        image.save(path, quality=QUALITY, optimize=True)
    return "%s/%s" % (key, face)


# Gallery pictures: (POI, picture number, eye (x, y, z), what it looks at, field of view, style).
GALLERY = [
    ("porte", 1, (-16, 1.6, -9), (0, 12, 0), 55, "photo"),
    ("porte", 2, (-45, 1.6, 12), (0, 9, 0), 50, "postcard"),
    ("porte", 3, (-20, 1.6, 30), (0, 9, 40), 50, "photo"),
    ("halle", 1, (160, 1.6, 18), (170, 3.5, 35), 65, "photo"),
    ("halle", 2, (192, 1.6, 10), (170, 4, 35), 55, "postcard"),
    ("halle", 3, (152, 1.6, 12), (156, 3.5, 6), 45, "photo"),
    ("fontaine", 1, (324, 1.4, -26), (328, 1.2, -21), 60, "photo"),
    ("fontaine", 2, (338, 1.6, -32), (328, 1.5, -21), 55, "postcard"),
    ("fontaine", 3, (322, 1.6, -22), (314, 5, -10), 60, "photo"),
    ("eglise", 1, (486, 1.6, 36), (505, 22, 50), 60, "photo"),
    ("eglise", 2, (478, 1.6, 29), (512, 14, 50), 60, "postcard"),
    ("eglise", 3, (494, 1.6, 48), (501.5, 2.6, 50), 50, "photo"),
    ("pont", 1, (662, 1.6, -40), (688, 0, -58), 55, "photo"),
    ("pont", 2, (716, 1.6, -104), (688, 0, -62), 55, "postcard"),
    ("pont", 3, (686, 6.8, -58), (700, 4, -24), 50, "photo"),
]


def look(eye, target):
    dx, dy, dz = (np.array(target) - np.array(eye))
    return math.degrees(math.atan2(dx, dz)), math.degrees(math.atan2(dy, math.hypot(dx, dz)))


def postcard(image):
    """An old tinted postcard: sepia tones, soft grain, a pale border."""
    grey = np.asarray(image.convert("L"), dtype=np.float64) / 255
    rng = np.random.default_rng(7)
    grey = np.clip(grey * 0.9 + 0.08 + rng.normal(0, 0.025, grey.shape), 0, 1)
    sepia = np.stack([grey * 1.0, grey * 0.86, grey * 0.66], -1) * 0.95 + 0.03
    h, w = grey.shape
    yy, xx = np.mgrid[0:h, 0:w]
    vignette = 1 - 0.35 * (((xx - w / 2) / w) ** 2 + ((yy - h / 2) / h) ** 2) * 2
    picture = Image.fromarray((np.clip(sepia * vignette[..., None], 0, 1) * 255).astype(np.uint8))
    picture = picture.filter(ImageFilter.GaussianBlur(0.6))
    card = Image.new("RGB", (w, h), (236, 226, 204))
    card.paste(picture.resize((w - 24, h - 24)), (12, 12))
    return card


def drawing(image):
    """A child's colouring-book version: flat colours inside dark outlines."""
    soft = image.filter(ImageFilter.MedianFilter(5))
    flat = ImageOps.posterize(soft.filter(ImageFilter.MedianFilter(7)), 3)
    edges = soft.convert("L").filter(ImageFilter.FIND_EDGES).point(lambda v: 0 if v > 14 else 255)
    edges = edges.filter(ImageFilter.MinFilter(3))
    light = Image.blend(flat, Image.new("RGB", image.size, (255, 255, 255)), 0.3)
    return Image.composite(light, Image.new("RGB", image.size, (40, 34, 30)), edges)


def render_gallery(task):
    key, number, eye, target, fov, style, out = task
    width, height = 512, 384
    pan, tilt = look(eye, target)
    dirs = render.view_rays(pan, tilt, fov, width * 2, height * 2)
    solids = scene.solids_near(eye[0], eye[2])
    image = to_image(View(np.array(eye, dtype=np.float64), dirs, solids).shade(shade.LIGHTS["day"]),
                     width * 2, height * 2).resize((width, height), Image.LANCZOS)
    path = Path(out) / ("%s-%d.jpg" % (key, number))
    path.parent.mkdir(parents=True, exist_ok=True)
    if style == "postcard":
        image = postcard(image)
    elif number == 1:
        drawing(image).save(path.with_name("%s-%d-dessin.jpg" % (key, number)), quality=QUALITY, optimize=True)
    image.save(path, quality=QUALITY, optimize=True)
    return path.name


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("tour")
    parser.add_argument("--size", type=int, default=1024)
    parser.add_argument("--only", help="render this POI (and its linked views) or this linked view only")
    parser.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 1))
    parser.add_argument("--no-gallery", action="store_true")
    args = parser.parse_args()
    media = Path(args.tour) / "media"
    keys = [p.key for p in town.POIS if not args.only or p.key == args.only]
    linked = [v for v in town.LINKED_VIEWS if not args.only or args.only in (v.key, v.poi)]
    tasks = [(key, face, args.size, str(media / "pano")) for key in keys for face in render.FACES] + \
        [(v.key, face, min(v.size, args.size), str(media / "pano")) for v in linked for face in render.FACES]
    gallery = [] if args.no_gallery else \
        [g + (str(media / "images"),) for g in GALLERY if g[0] in keys]
    with Pool(args.jobs) as pool:
        for done in pool.imap_unordered(render_face, tasks):
            print("face", done, flush=True)
        for done in pool.imap_unordered(render_gallery, gallery):
            print("picture", done, flush=True)


if __name__ == "__main__":
    main()
