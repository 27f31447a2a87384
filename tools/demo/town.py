"""The layout of Bourg-Sainte-Aure, the demo tour's fictional town.

One local frame serves the map and the panoramas: metres, x to the east,
z to the north, y up, origin at the clock gate. A panorama's front face looks
north, so a hotspot's pan is its compass bearing from the standpoint.
"""
import math
import random
from dataclasses import dataclass

# Where the origin lies on the globe: open country in the Jura, no real town.
ORIGIN_LON = 5.55200
ORIGIN_LAT = 46.90600
EARTH_RADIUS = 6371000.0
EYE_HEIGHT = 1.6


def to_lon_lat(x, z):
    lat = ORIGIN_LAT + math.degrees(z / EARTH_RADIUS)
    lon = ORIGIN_LON + math.degrees(x / (EARTH_RADIUS * math.cos(math.radians(ORIGIN_LAT))))
    return round(lon, 7), round(lat, 7)


@dataclass
class Poi:
    key: str          # short name used in ids and file names: poi-<key>, pano-<key>
    index: int
    name: str         # French name, used on the map
    stand: tuple      # (x, z) where the visitor stands and the panorama is taken
    face_sets: list   # lighting of each face set, in blend order


POIS = [
    Poi("porte", 1, "Porte de l'Horloge", (-30.0, -5.0), ["day"]),
    Poi("halle", 2, "Halle du Marché", (150.0, 14.0), ["day", "dusk", "night"]),
    Poi("fontaine", 3, "Fontaine des Dauphins", (321.0, -28.0), ["day"]),
    Poi("eglise", 4, "Église Saint-Aure", (479.0, 33.0), ["day", "night"]),
    Poi("pont", 5, "Pont des Tanneurs", (661.5, -36.0), ["day", "dusk"]),
]


@dataclass
class Street:
    name: str
    points: list
    width: float = 7.0
    houses: bool = True   # lined with houses on both sides


STREETS = [
    Street("Faubourg de la Porte", [(-120.0, -6.0), (-8.0, 0.0)], 8.0, houses=False),
    Street("Grande Rue", [(8.0, 0.0), (80.0, 8.0), (140.0, 18.0)]),
    Street("Rue des Dauphins", [(196.0, 24.0), (250.0, 8.0), (318.0, -18.0)]),
    Street("Rue de l'Église", [(342.0, -16.0), (420.0, 18.0), (478.0, 36.0)]),
    Street("Rue des Tanneurs", [(492.0, 30.0), (580.0, 2.0), (650.0, -40.0)]),
    Street("Rue du Four", [(172.0, 52.0), (178.0, 150.0)], 6.0),
    Street("Rue Basse", [(330.0, -34.0), (322.0, -150.0)], 6.0),
    Street("Quai de l'Aure", [(657.0, -200.0), (657.0, 120.0)], 12.0, houses=False),
    Street("Chemin des Remparts", [(-8.0, 10.0), (-10.0, 120.0)], 5.0, houses=False),
]

# Squares: polygons (x, z), paved.
SQUARES = {
    "Place du Marché": [(140.0, 4.0), (200.0, 4.0), (200.0, 56.0), (140.0, 56.0)],
    "Place de la Fontaine": [(310.0, -38.0), (346.0, -38.0), (346.0, -4.0), (310.0, -4.0)],
    "Parvis Saint-Aure": [(476.0, 26.0), (500.0, 26.0), (500.0, 70.0), (476.0, 70.0)],
}

RIVER_X = (664.0, 712.0)   # the Aure flows north-south between these quays
WATER_LEVEL = -3.0         # below the quays
BRIDGE_Z = (-64.0, -56.0)  # the bridge's deck spans the river between these edges

# The walk of the demo track, from outside the gate to across the bridge.
ROUTE = [(-60.0, -5.0), (-30.0, -5.0), (0.0, 0.0), (80.0, 8.0), (140.0, 15.0), (150.0, 15.0),
         (196.0, 24.0), (250.0, 8.0), (321.0, -27.0), (342.0, -16.0), (420.0, 18.0),
         (479.0, 33.0), (492.0, 30.0), (580.0, 2.0), (650.0, -38.0), (661.5, -36.0), (656.0, -60.0),
         (730.0, -60.0)]


@dataclass
class House:
    centre: tuple     # (x, z)
    width: float      # along the street
    depth: float      # across the street
    angle: float      # radians, direction of the street (x axis of the house)
    height: float     # eaves height
    roof: float       # ridge height above the eaves
    wall: tuple       # RGB 0..1
    seed: int = 0

    def corners(self):
        c, s = math.cos(self.angle), math.sin(self.angle)
        hw, hd = self.width / 2, self.depth / 2
        cx, cz = self.centre
        return [(cx + c * u - s * v, cz + s * u + c * v)
                for u, v in ((-hw, -hd), (hw, -hd), (hw, hd), (-hw, hd))]


WALL_COLOURS = [(0.86, 0.78, 0.62), (0.80, 0.70, 0.55), (0.90, 0.85, 0.74), (0.78, 0.62, 0.50),
                (0.88, 0.74, 0.62), (0.72, 0.70, 0.64), (0.84, 0.80, 0.70), (0.76, 0.66, 0.52)]

# Ground kept clear of houses: squares, landmarks and the river.
CLEARINGS = [((170.0, 30.0), 36.0), ((328.0, -21.0), 22.0), ((505.0, 50.0), 30.0),
             ((0.0, 0.0), 14.0), ((0.0, 40.0), 8.0), ((688.0, -60.0), 44.0), ((720.0, -24.0), 12.0)]


def _clear(x, z, radius):
    if RIVER_X[0] - 6 - radius < x < RIVER_X[1] + 6 + radius:
        return False
    if x < 6 + radius:   # outside the walls: fields
        return False
    return all(math.hypot(x - cx, z - cz) > r + radius for (cx, cz), r in CLEARINGS)


def _distance_to_segment(p, a, b):
    ax, az = a
    bx, bz = b
    dx, dz = bx - ax, bz - az
    t = max(0.0, min(1.0, ((p[0] - ax) * dx + (p[1] - az) * dz) / (dx * dx + dz * dz)))
    return math.hypot(p[0] - ax - t * dx, p[1] - az - t * dz)


def distance_to_streets(p, streets=STREETS):
    return min(_distance_to_segment(p, a, b) - s.width / 2
               for s in streets for a, b in zip(s.points, s.points[1:]))


def _in_polygon(p, polygon):
    inside = False
    for (x0, z0), (x1, z1) in zip(polygon, polygon[1:] + polygon[:1]):
        if (z0 > p[1]) != (z1 > p[1]) and p[0] < x0 + (p[1] - z0) * (x1 - x0) / (z1 - z0):
            inside = not inside
    return inside


def _fits(house):
    corners = house.corners()
    return _clear(*house.centre, max(house.width, house.depth) / 2) and \
        all(distance_to_streets(c) > 0.3 for c in corners) and \
        not any(_in_polygon(c, square) for c in corners + [house.centre] for square in SQUARES.values())


def _street_direction(p):
    best = None
    for street in STREETS:
        for a, b in zip(street.points, street.points[1:]):
            d = _distance_to_segment(p, a, b)
            if best is None or d < best[0]:
                best = (d, math.atan2(b[1] - a[1], b[0] - a[0]))
    return best


def houses():
    """Rows of houses along both sides of every street, then blocks filling the
    town behind them; deterministic."""
    rng = random.Random(1789)

    def make(cx, cz, width, depth, angle):
        return House((cx, cz), width, depth, angle, rng.uniform(7.0, 12.5), rng.uniform(2.5, 4.0),
                     rng.choice(WALL_COLOURS), rng.randrange(1 << 30))

    candidates = []
    for street in STREETS:
        if not street.houses:
            continue
        for a, b in zip(street.points, street.points[1:]):
            length = math.hypot(b[0] - a[0], b[1] - a[1])
            angle = math.atan2(b[1] - a[1], b[0] - a[0])
            ux, uz = (b[0] - a[0]) / length, (b[1] - a[1]) / length
            for side in (-1, 1):
                u = 1.0
                while u < length - 4:
                    width, depth = rng.uniform(6.5, 10.0), rng.uniform(8.0, 11.0)
                    along, offset = u + width / 2, side * (street.width / 2 + 0.6 + depth / 2)
                    candidates.append(make(a[0] + ux * along - uz * offset, a[1] + uz * along + ux * offset,
                                           width - 0.2, depth, angle))
                    u += width
    for gx in range(8, 660, 10):
        for gz in range(-170, 170, 10):
            x, z = gx + rng.uniform(-2, 2), gz + rng.uniform(-2, 2)
            distance, angle = _street_direction((x, z))
            if distance < 70:
                candidates.append(make(x, z, rng.uniform(7.0, 10.0), rng.uniform(7.0, 10.0), angle))
    kept = []
    for house in candidates:
        if _fits(house) and not any(_overlap(house, k) for k in kept):
            kept.append(house)
    return kept


def _overlap(a, b):
    """Whether two house outlines overlap (separating axis test)."""
    if math.hypot(a.centre[0] - b.centre[0], a.centre[1] - b.centre[1]) > \
            (math.hypot(a.width, a.depth) + math.hypot(b.width, b.depth)) / 2:
        return False
    ca, cb = a.corners(), b.corners()
    for corners in (ca, cb):
        for (x0, z0), (x1, z1) in zip(corners, corners[1:]):
            axis = (z0 - z1, x1 - x0)
            pa = [axis[0] * x + axis[1] * z for x, z in ca]
            pb = [axis[0] * x + axis[1] * z for x, z in cb]
            if max(pa) <= min(pb) + 1e-6 or max(pb) <= min(pa) + 1e-6:
                return False
    return True


@dataclass
class Anchor:
    """A hotspot's target: the point of a landmark the hotspot sits on."""
    hotspot: str
    point: tuple      # (x, y, z)


# Hotspot targets, by POI. The panorama's hotspot points from the POI's
# standpoint (at eye height) to this point.
ANCHORS = {
    "porte": [Anchor("hs-porte-horloge", (-4.05, 13.0, 0.0)), Anchor("hs-porte-guet", (-4.0, 9.0, 40.0))],
    "halle": [Anchor("hs-halle-charpente", (170.0, 6.0, 35.0)), Anchor("hs-halle-lanterne", (156.0, 4.1, 6.0))],
    "fontaine": [Anchor("hs-fontaine-bassin", (328.0, 1.6, -21.0)), Anchor("hs-fontaine-tilleul", (314.0, 6.5, -10.0))],
    "eglise": [Anchor("hs-eglise-clocher", (505.0, 24.0, 50.0)), Anchor("hs-eglise-portail", (500.9, 2.6, 50.0))],
    "pont": [Anchor("hs-pont-arches", (688.0, 0.5, -56.0)), Anchor("hs-pont-moulin", (712.0, -0.5, -24.0))],
}


@dataclass
class LinkedView:
    """A panorama of its own standpoint near a POI, which the POI's panorama
    links to with a direction arrow (and it links back)."""
    key: str          # pano-<key>, media/pano/<key>/
    poi: str          # the POI whose panorama it is linked from
    title: str        # the arrow's name, toward this view
    stand: tuple      # (x, z)
    face_sets: list
    size: int = 512   # smaller than the POIs' faces: a step aside, kept light


# Through the clock gate into Grande Rue, and back.
LINKED_VIEWS = [
    LinkedView("porte-grande-rue", "porte", "Grande Rue", (56.0, 5.3), ["day"]),
]


def poi(key):
    return next(p for p in POIS if p.key == key)


def view(key):
    """The POI or linked view of that key: what a panorama is rendered from."""
    return next(v for v in POIS + LINKED_VIEWS if v.key == key)


def pan_tilt(stand, point):
    """Compass pan (clockwise from north = front face) and tilt, in degrees."""
    dx, dy, dz = point[0] - stand[0], point[1] - EYE_HEIGHT, point[2] - stand[1]
    pan = math.degrees(math.atan2(dx, dz))
    tilt = math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return round(pan, 1), round(tilt, 1)


def route_length():
    return sum(math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in zip(ROUTE, ROUTE[1:]))
