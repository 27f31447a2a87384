"""Writes the demo tour's map files and demo track from the town layout.

Usage: geo.py media TOUR_DIR    writes
  media/map/town.geojson   POIs first (file order gives the feature ids), streets,
                           squares, the river, landmarks and the houses along the streets
  media/map/walk.geojson   the walk's route, then the POIs
  media/map/pois.json      the proximity spots and the map centre
  media/track/demo-walk.gpx
       geo.py style TOUR_DIR    gives the features imported into assets/map/*.json
                                their colours and sizes, by their "kind" property
"""
import json
import math
import sys
from datetime import datetime, timedelta, timezone
from pathlib import Path

import town

WALK_SPEED = 1.3   # metres per second
STOP_SECONDS = 20  # at every POI
TRACK_STEP = 5.0   # metres between track points
START = datetime(2026, 6, 21, 9, 0, 0, tzinfo=timezone.utc)


def lon_lat(points):
    return [list(town.to_lon_lat(x, z)) for x, z in points]


def feature(geometry_type, coordinates, **properties):
    return {"type": "Feature", "properties": properties,
            "geometry": {"type": geometry_type, "coordinates": coordinates}}


def ring(points):
    coordinates = lon_lat(points)
    return [coordinates + [coordinates[0]]]


def poi_features():
    return [feature("Point", list(town.to_lon_lat(*p.stand)), name=p.name, kind="poi", poi="poi-" + p.key,
                    index=p.index)
            for p in town.POIS]


def town_features():
    features = poi_features()
    features += [feature("LineString", lon_lat(s.points), name=s.name, kind="street", width=s.width)
                 for s in town.STREETS]
    features += [feature("Polygon", ring(points), name=name, kind="square")
                 for name, points in town.SQUARES.items()]
    west, east = town.RIVER_X
    features.append(feature("Polygon", ring([(west, -220), (east, -220), (east, 140), (west, 140)]),
                            name="L'Aure", kind="water"))
    features += [feature("Polygon", ring(outline), name=name, kind="landmark")
                 for name, outline in landmark_outlines().items()]
    fronts = [h for h in town.houses() if town.distance_to_streets(h.centre) < 12]
    features += [feature("Polygon", ring(h.corners()), name="Maison %d" % (i + 1), kind="building",
                         height=round(h.height + h.roof, 1))
                 for i, h in enumerate(fronts)]
    return features


def landmark_outlines():
    def box(x0, z0, x1, z1):
        return [(x0, z0), (x1, z0), (x1, z1), (x0, z1)]
    return {
        "Porte de l'Horloge": box(-4, -5, 4, 5),
        "Tour du Guet": box(-4, 36, 4, 44),
        "Halle du Marché": box(158, 28, 182, 42),
        "Église Saint-Aure": box(501, 43, 537, 57),
        "Pont des Tanneurs": box(646, town.BRIDGE_Z[0], 730, town.BRIDGE_Z[1]),
        "Moulin des Tanneurs": box(714, -30, 726, -18),
        "Rempart nord": box(-1.5, 5, 1.5, 110),
        "Rempart sud": box(-1.5, -80, 1.5, -5),
    }


def walk_features():
    return [feature("LineString", lon_lat(town.ROUTE), name="Promenade de la vieille ville",
                    kind="route", length=round(town.route_length()))] + poi_features()


def track_points():
    """Points every TRACK_STEP metres along the route with their times, stopping at each POI."""
    stands = [p.stand for p in town.POIS]
    points, seconds = [], 0.0
    for a, b in zip(town.ROUTE, town.ROUTE[1:]):
        length = math.hypot(b[0] - a[0], b[1] - a[1])
        steps = max(1, round(length / TRACK_STEP))
        for i in range(steps):
            t = i / steps
            points.append(((a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])), seconds))
            seconds += length / steps / WALK_SPEED
        if any(math.hypot(b[0] - s[0], b[1] - s[1]) < 2.0 for s in stands):
            points.append((b, seconds))
            seconds += STOP_SECONDS
    points.append((town.ROUTE[-1], seconds))
    return points


def gpx(points):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<gpx version="1.1" creator="Promenade demo generator" xmlns="http://www.topografix.com/GPX/1/1">',
             '  <trk>', '    <name>Bourg-Sainte-Aure : promenade de la vieille ville</name>', '    <trkseg>']
    for (x, z), seconds in points:
        lon, lat = town.to_lon_lat(x, z)
        when = (START + timedelta(seconds=round(seconds, 1))).strftime("%Y-%m-%dT%H:%M:%S.%f")[:-5] + "Z"
        lines.append('      <trkpt lat="%.7f" lon="%.7f"><time>%s</time></trkpt>' % (lat, lon, when))
    lines += ['    </trkseg>', '  </trk>', '</gpx>', '']
    return "\n".join(lines)


def spots():
    xs = [x for x, _ in town.ROUTE]
    zs = [z for _, z in town.ROUTE]
    return {"centre": list(town.to_lon_lat((min(xs) + max(xs)) / 2, (min(zs) + max(zs)) / 2)), "zoom": 16,
            "spots": [{"poi": "poi-" + p.key, "index": p.index, "coordinates": list(town.to_lon_lat(*p.stand))}
                      for p in town.POIS]}


def write_json(path, value, compact=False):
    path.parent.mkdir(parents=True, exist_ok=True)
    if compact:
        text = '{"type": "FeatureCollection", "features": [\n' + ",\n".join(
            json.dumps(f, ensure_ascii=False) for f in value["features"]) + "\n]}\n"
    else:
        text = json.dumps(value, ensure_ascii=False, indent=2) + "\n"
    path.write_text(text, encoding="utf-8")


# Map look by feature kind: (size, colour). Sizes are line or border widths, or marker scales;
# polygons are drawn as outlines, so borders carry the colour.
STYLE = {
    "poi": (1.6, [0.80, 0.12, 0.10, 1.0]),
    "street": (4.0, [0.98, 0.97, 0.93, 1.0]),
    "square": (2.0, [0.55, 0.50, 0.40, 1.0]),
    "water": (3.0, [0.20, 0.42, 0.78, 1.0]),
    "landmark": (3.0, [0.62, 0.16, 0.10, 1.0]),
    "building": (1.5, [0.42, 0.32, 0.25, 1.0]),
    "route": (5.0, [0.90, 0.35, 0.10, 1.0]),
}


def style(tour):
    for path in sorted((Path(tour) / "assets" / "map").glob("*.json")):
        assets = json.loads(path.read_text(encoding="utf-8"))
        for asset in assets:
            kind = asset.get("_properties", {}).get("kind")
            if kind in STYLE:
                asset["size"], asset["color"] = STYLE[kind]
        path.write_text("[\n" + ",\n".join(json.dumps(a, ensure_ascii=False) for a in assets) + "\n]\n",
                        encoding="utf-8")


def media(tour):
    media = Path(tour) / "media"
    write_json(media / "map" / "town.geojson", {"type": "FeatureCollection", "features": town_features()}, True)
    write_json(media / "map" / "walk.geojson", {"type": "FeatureCollection", "features": walk_features()}, True)
    write_json(media / "map" / "pois.json", spots())
    track = media / "track" / "demo-walk.gpx"
    track.parent.mkdir(parents=True, exist_ok=True)
    points = track_points()
    track.write_text(gpx(points), encoding="utf-8")
    print("map: route %.0f m, track %d points over %.0f s" % (town.route_length(), len(points), points[-1][1]))


if __name__ == "__main__":
    {"media": media, "style": style}[sys.argv[1]](sys.argv[2])
