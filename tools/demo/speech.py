"""Speaks each POI's commentary with espeak-ng and stores it as small Ogg Vorbis.

Usage: speech.py TOUR_DIR
  media/audio/<poi>-<lang>.ogg   for French and English: the POI's adult text,
                                 then the text of its first hotspot
"""
import json
import subprocess
import sys
import tempfile
from pathlib import Path

import town

VOICES = {"fr": ("FRENCH", "fr"), "en": ("ENGLISH", "en-gb")}
WORDS_PER_MINUTE = 150


def by_id(tour):
    assets = {}
    for name in ("contents.json", "texts.json"):
        for asset in json.loads((Path(tour) / "assets" / "content" / name).read_text(encoding="utf-8")):
            assets[asset["$id"]] = asset
    return assets


def commentary(assets, poi, language):
    first = town.ANCHORS[poi.key][0].hotspot.replace("hs-", "txt-", 1)
    parts = [assets["poi-" + poi.key]["_localizedTitle"][language],
             assets["poi-" + poi.key]["_localizedAdultText"][language],
             assets[first]["_localizedAdultText"][language]]
    return ". ".join(p.rstrip(".") for p in parts) + "."


def speak(text, voice, out):
    with tempfile.TemporaryDirectory() as scratch:
        wav = Path(scratch) / "speech.wav"
        subprocess.run(["espeak-ng", "-v", voice, "-s", str(WORDS_PER_MINUTE), "-w", str(wav), text], check=True)
        subprocess.run(["oggenc", "--quiet", "--serial", "1", "--resample", "16000", "-q", "0", "-o", str(out), str(wav)],
                       check=True)


def main(tour):
    assets = by_id(tour)
    out = Path(tour) / "media" / "audio"
    out.mkdir(parents=True, exist_ok=True)
    for poi in town.POIS:
        for suffix, (language, voice) in VOICES.items():
            speak(commentary(assets, poi, language), voice, out / ("%s-%s.ogg" % (poi.key, suffix)))
    print("speech: %d commentaries" % (len(town.POIS) * len(VOICES)))


if __name__ == "__main__":
    main(sys.argv[1])
