"""Completes the demo tour's content assets after `promenade import`.

Usage: content.py TOUR_DIR
  assets/content/texts.json       imported from content/texts.csv: given the type TEXT,
                                  which the table format has no word for
  assets/content/panoramas.json   one Panorama per POI: its face sets and their hotspots;
                                  one per linked view, and the links both ways
  assets/content/groups.json      one ContentGroup per hotspot
  assets/content/lexicon.json     the Lexicon of every lex-* text, in table order
It also checks that each hotspot's pan and tilt in content/contents.csv point
at its target in the rendered scene.
"""
import json
import sys
from pathlib import Path

import town

TOLERANCE = 1.5  # degrees between a hotspot and its target


def load(path):
    return json.loads(path.read_text(encoding="utf-8"))


def save(path, assets):
    path.write_text(json.dumps(assets, ensure_ascii=False, indent=2) + "\n", encoding="utf-8")


def ref(asset_id):
    return {"$ref": asset_id}


# What each lighting is called at the ends of the blend slider.
LIGHT_LABELS = {
    "day": {"FRENCH": "Jour", "ENGLISH": "Day", "GERMAN": "Tag", "SPANISH": "Día", "ITALIAN": "Giorno"},
    "dusk": {"FRENCH": "Soir", "ENGLISH": "Evening", "GERMAN": "Abend", "SPANISH": "Tarde", "ITALIAN": "Sera"},
    "night": {"FRENCH": "Nuit", "ENGLISH": "Night", "GERMAN": "Nacht", "SPANISH": "Noche", "ITALIAN": "Notte"},
}


# The transitions of a walk to a linked view (a fade through black while the
# view turns toward the arrow) and back (a blur), from the standard app.
WALK_THERE = ("app:prefabs/walk-before.json", "app:prefabs/walk-after.json")
WALK_BACK = ("app:prefabs/blur-before.json", "app:prefabs/blur-after.json")


def link(stand, to_stand, panorama_id, title, transitions):
    pan, _ = town.pan_tilt(stand, (to_stand[0], town.EYE_HEIGHT, to_stand[1]))
    return {"pan": pan % 360, "panorama": ref(panorama_id), "title": title,
            "beforeTransitionPrefab": {"$prefab": transitions[0]}, "afterTransitionPrefab": {"$prefab": transitions[1]}}


def panorama(view, hotspots):
    faces = []
    for light in view.face_sets:
        face_set = {face: {"$file": "media/pano/%s/%s-%s.jpg" % (view.key, light, face)}
                    for face in ("front", "right", "back", "left", "top", "bottom")}
        face_set["hotspots"] = [ref(h) for h in hotspots]
        face_set["_localizedLabel"] = LIGHT_LABELS[light]
        faces.append(face_set)
    made = {"$class": "Panorama", "$id": "pano-" + view.key, "canBlend": len(faces) > 1, "_blend": 0.0,
            "faces": faces}
    links = [link(view.stand, v.stand, "pano-" + v.key, v.title, WALK_THERE)
             for v in town.LINKED_VIEWS if v.poi == view.key]
    if isinstance(view, town.LinkedView):
        home = town.poi(view.poi)
        links.append(link(view.stand, home.stand, "pano-" + home.key, home.name, WALK_BACK))
    if links:
        made["links"] = links
    return made


def group(hotspot, poi, first):
    """The first hotspot of a POI carries its commentary and game (the clock gate's also its video); the second a text and a picture."""
    name = hotspot[len("hs-"):]
    if first:
        members = ["txt-" + name, "img-%s-1" % poi.key, "img-%s-2" % poi.key, "audio-" + poi.key, "game-" + poi.key]
        if poi.key == "pont":
            members.append("game-pont-puzzle")
        if poi.key == "porte":
            members.append("video-porte")
        main = "TEXT"
    else:
        members, main = ["txt-" + name, "img-%s-3" % poi.key], "IMAGE"
    return {"$class": "ContentGroup", "$id": "group-" + name, "mainContentType": main,
            "_contentList": [ref(m) for m in members]}


def check_hotspots(contents):
    by_id = {c["$id"]: c for c in contents}
    problems = []
    for poi in town.POIS:
        for anchor in town.ANCHORS[poi.key]:
            pan, tilt = town.pan_tilt(poi.stand, anchor.point)
            content = by_id.get(anchor.hotspot)
            if content is None:
                problems.append("%s: missing from content/contents.csv" % anchor.hotspot)
                continue
            authored_pan, authored_tilt = content.get("location", [0, 0])
            off = abs((authored_pan - pan + 180) % 360 - 180) + abs(authored_tilt - tilt)
            if off > TOLERANCE:
                problems.append("%s: at pan %g, tilt %g in the table, but its target is at pan %g, tilt %g"
                                % (anchor.hotspot, authored_pan, authored_tilt, pan, tilt))
    return problems


def main(tour):
    assets = Path(tour) / "assets" / "content"
    contents = load(assets / "contents.json")
    texts = load(assets / "texts.json")
    for text in texts:
        text["type"] = "TEXT"
    save(assets / "texts.json", texts)
    save(assets / "panoramas.json", [panorama(p, [a.hotspot for a in town.ANCHORS[p.key]]) for p in town.POIS] +
         [panorama(v, []) for v in town.LINKED_VIEWS])
    save(assets / "groups.json", [group(a.hotspot, p, i == 0) for p in town.POIS
                                  for i, a in enumerate(town.ANCHORS[p.key])])
    save(assets / "lexicon.json", [{"$class": "Lexicon", "$id": "lexicon",
                                    "_entries": [ref(t["$id"]) for t in texts if t["$id"].startswith("lex-")]}])
    problems = check_hotspots(contents)
    for problem in problems:
        print("content: " + problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
