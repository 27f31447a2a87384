"""Checks of the demo generator's conventions: run with
/usr/bin/python3 -m unittest discover -s tools/demo
"""
import math
import unittest

import numpy as np

import geo
import render
import town


def edge(face, side, size=8):
    """The rays along one edge of a face, in picture order (left to right, top to bottom)."""
    rays = render.face_rays(face, size).reshape(size, size, 3)
    return {"top": rays[0], "bottom": rays[-1], "left": rays[:, 0], "right": rays[:, -1]}[side]


class CubeFaces(unittest.TestCase):
    # Edges that meet on the cube, each pair in the same order along the seam (reversed when the
    # two pictures run the other way along it).
    SEAMS = [
        (("front", "right"), ("right", "left"), False),
        (("right", "right"), ("back", "left"), False),
        (("back", "right"), ("left", "left"), False),
        (("left", "right"), ("front", "left"), False),
        (("top", "bottom"), ("front", "top"), False),
        (("top", "top"), ("back", "top"), True),
        (("top", "right"), ("right", "top"), True),
        (("top", "left"), ("left", "top"), False),
        (("bottom", "top"), ("front", "bottom"), False),
        (("bottom", "bottom"), ("back", "bottom"), True),
        (("bottom", "right"), ("right", "bottom"), False),
        (("bottom", "left"), ("left", "bottom"), True),
    ]

    def test_neighbouring_faces_meet_along_their_edges(self):
        # Pixel centres sit half a pixel inside each face: neighbours' edge rays differ by about
        # one pixel's angle, never by a flipped or shifted edge.
        size = 64
        for (face_a, side_a), (face_b, side_b), reverse in self.SEAMS:
            with self.subTest(seam=(face_a, side_a, face_b, side_b)):
                a = edge(face_a, side_a, size)
                b = edge(face_b, side_b, size)
                if reverse:
                    b = b[::-1]
                angles = np.degrees(np.arccos(np.clip((a * b).sum(1), -1, 1)))
                self.assertLess(angles.max(), 2 * 90 / size)

    def test_side_faces_are_upright_and_unmirrored(self):
        for face, pan in (("front", 0), ("right", 90), ("back", 180), ("left", 270)):
            with self.subTest(face=face):
                rays = render.face_rays(face, 9).reshape(9, 9, 3)
                centre = rays[4, 4]
                self.assertAlmostEqual(math.degrees(math.atan2(centre[0], centre[2])) % 360, pan, places=3)
                self.assertGreater(rays[0, 4, 1], rays[8, 4, 1])  # up is up
                left, right = (math.degrees(math.atan2(r[0], r[2])) for r in (rays[4, 3], rays[4, 5]))
                self.assertGreater((right - left + 180) % 360 - 180, 0)  # pan grows to the right

    def test_top_and_bottom_faces_have_their_upper_edge_back_and_front(self):
        self.assertLess(edge("top", "top").mean(0)[2], -0.5)
        self.assertGreater(edge("bottom", "top").mean(0)[2], 0.5)
        self.assertGreater(edge("top", "right").mean(0)[0], 0.5)
        self.assertGreater(edge("bottom", "right").mean(0)[0], 0.5)


class Placement(unittest.TestCase):
    def test_a_hotspot_angle_looks_at_its_target(self):
        for poi in town.POIS:
            eye = np.array([poi.stand[0], town.EYE_HEIGHT, poi.stand[1]])
            for anchor in town.ANCHORS[poi.key]:
                with self.subTest(hotspot=anchor.hotspot):
                    pan, tilt = town.pan_tilt(poi.stand, anchor.point)
                    ray = render.view_rays(pan, tilt, 10, 1, 1)[0]
                    to_target = np.array(anchor.point) - eye
                    to_target /= np.linalg.norm(to_target)
                    self.assertGreater(ray @ to_target, math.cos(math.radians(0.2)))

    def test_the_demo_track_stops_on_every_poi(self):
        points = geo.track_points()
        times = [t for _, t in points]
        self.assertEqual(times, sorted(times))
        for poi in town.POIS:
            with self.subTest(poi=poi.key):
                near = [t for p, t in points if math.dist(p, poi.stand) < 2.0]
                self.assertGreaterEqual(max(near) - min(near), geo.STOP_SECONDS)

    def test_the_walk_is_about_eight_hundred_metres(self):
        self.assertLess(abs(town.route_length() - 800), 100)


if __name__ == "__main__":
    unittest.main()
