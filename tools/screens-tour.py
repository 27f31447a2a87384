#!/usr/bin/env python3
"""Writes the scene and the screen templates of tests/fixtures/tours/screens.

Each content screen (audio guide, gallery, quiz, puzzle) is written twice from
one description: inside the scene, under "Canvas", and as a template of its
own under prefabs/, whose object paths start at the screen, so another tour
can copy a screen without its neighbours. Run it after changing a screen:

    tools/screens-tour.py tests/fixtures/tours/screens
"""
import json
import sys
from pathlib import Path

NAVY, CREAM, ACCENT, GREY = "#1e2a38", "#f4efe6", "#b5651d", "#8a8f96"


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pos=(0, 0), size=(0, 0), pivot=None):
    r = {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min),
         "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


FILL = rect((0, 0), (1, 1))


def obj(name, r, components=(), children=(), active=True):
    node = {"name": name}
    if not active:
        node["active"] = False
    node["rect"] = r
    node["components"] = list(components)
    if children:
        node["children"] = list(children)
    return node


def text(value, size=24, color=NAVY, align="MiddleCenter"):
    return {"$class": "Text", "text": value, "fontSize": size, "alignment": align, "color": color,
            "raycastTarget": False}


def label(value, size=24, color=NAVY, align="MiddleCenter"):
    return obj("Label", FILL, [text(value, size, color, align)])


def image(color, **fields):
    return {"$class": "Image", "color": color, **fields}


def call(target, method, arg=None, component=None):
    ref = {"$object": target} if component is None else {"$object": target, "$component": component}
    c = {"target": ref, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def asset(id_):
    return {"$ref": id_}


def view_of(path, component="UIView"):
    return {"$object": path, "$component": component}


def button(name, caption, r, on_click, color=NAVY, caption_color=CREAM, size=22):
    return obj(name, r, [image(color), {"$class": "Button", "onClick": on_click}],
               [label(caption, size, caption_color)])


def hidden_group():
    return {"$class": "CanvasGroup", "alpha": 0, "interactable": False, "blocksRaycasts": False}


def show(screen):
    return call("UI", "ShowUniqueView", view_of("Canvas/" + screen), "UIMain")


# A template refers to nothing outside itself but assets: its Back button
# raises an event, which the scene answers by showing the menu.
BACK = {"target": asset("show-menu"), "method": "Raise"}


def header(title):
    return obj("Header", rect((0, 1), (1, 1), (0, -20), (-40, 60), (0.5, 1)), [text(title, 34, NAVY)])


def back(extra=()):
    return button("Back", "‹ Retour", rect((0, 1), (0, 1), (24, -24), (150, 48), (0, 1)),
                  list(extra) + [BACK])


def audio_player(p):
    player = view_of(p, "UIAudioPlayerView")
    return obj("AudioPlayer", FILL, [
        image(CREAM), hidden_group(),
        {"$class": "UIAudioPlayerView", "transitionDuration": 0.3,
         "_onBeforeShow": [call(p, "ResetAudioPlayer", component="UIAudioPlayerView")],
         "_audioPlayEvent": asset("audio-play"), "_audioPauseEvent": asset("audio-pause"),
         "_playbackTimeUserInputEvent": asset("audio-seek"),
         "_currentAudioVariable": asset("current-audio"),
         "_currentContentGroupVariable": asset("current-group"),
         "_currentAudioPlaybackTimeVariable": asset("audio-time"),
         "_slider": view_of(p + "/Seek", "Slider"),
         "_clipNameText": view_of(p + "/TrackName", "Text"),
         "_playButton": view_of(p + "/Controls/Play", "Button"),
         "_pauseButton": view_of(p + "/Controls/Pause", "Button"),
         "_nextButton": view_of(p + "/Controls/Next", "Button"),
         "_previousButton": view_of(p + "/Controls/Previous", "Button")},
    ], [
        header("Guide audio"),
        back([call(p, "Pause", component="UIAudioPlayerView")]),
        obj("TrackName", rect(pos=(0, 120), size=(900, 60)), [text("", 30)]),
        obj("Seek", rect(pos=(0, 20), size=(800, 24)), [
            {"$class": "Slider", "fillRect": view_of(p + "/Seek/Fill", "RectTransform"),
             "handleRect": view_of(p + "/Seek/Handle", "RectTransform"),
             "onValueChanged": [call(p, "SetPlaybackTimeValue", component="UIAudioPlayerView")]},
        ], [
            obj("Track", FILL, [image("#d9d2c5")]),
            obj("Fill", FILL, [image(ACCENT, raycastTarget=False)]),
            obj("Handle", rect(size=(24, 40)), [image(NAVY, raycastTarget=False)]),
        ]),
        obj("Controls", rect(pos=(0, -120), size=(760, 64)), [], [
            button("Previous", "Précédent", rect((0, 0.5), pos=(90, 0), size=(180, 64)),
                   [call(p, "Previous", component="UIAudioPlayerView")]),
            button("Play", "Lecture", rect(pos=(0, 0), size=(220, 64)),
                   [call(p, "Play", component="UIAudioPlayerView")], ACCENT),
            button("Pause", "Pause", rect(pos=(0, 0), size=(220, 64)),
                   [call(p, "Pause", component="UIAudioPlayerView")], ACCENT),
            button("Next", "Suivant", rect((1, 0.5), pos=(-90, 0), size=(180, 64)),
                   [call(p, "Next", component="UIAudioPlayerView")]),
        ]),
    ])


def arrow(name, glyph, anchor, x):
    return obj(name, rect(anchor, pos=(x, 0), size=(60, 120)),
               [{"$class": "CanvasGroup", "alpha": 0, "interactable": False, "blocksRaycasts": False}],
               [obj("Glyph", FILL, [image(NAVY, raycastTarget=False)], [label(glyph, 48, CREAM)])])


def gallery(p):
    return obj("Gallery", FILL, [
        image(CREAM), hidden_group(),
        {"$class": "ScrollRect", "content": view_of(p + "/Viewport/Pages", "RectTransform"),
         "viewport": view_of(p + "/Viewport", "RectTransform"), "horizontal": True, "vertical": False,
         "onValueChanged": [call(p, "OnScrollRectChanged", component="UICarouselView")]},
        {"$class": "UICarouselView", "transitionDuration": 0.3,
         "_onBeforeShow": [call(p, "Populate", component="UICarouselView")],
         "_currentContentGroupVariable": asset("current-group"),
         "_imagePrefab": {"$prefab": "prefabs/gallery-page.json"},
         "_leftArrow": view_of(p + "/Left", "CanvasGroup"),
         "_rightArrow": view_of(p + "/Right", "CanvasGroup")},
    ], [
        obj("Viewport", rect((0, 0), (1, 1), (0, -40), (0, -80)), [], [
            obj("Pages", rect((0, 0), (0, 1), pivot=(0, 0.5)), [
                {"$class": "HorizontalLayoutGroup", "childForceExpandWidth": False,
                 "childForceExpandHeight": False, "childControlWidth": True, "childControlHeight": True},
                {"$class": "ContentSizeFitter", "horizontalFit": "MinSize"},
            ]),
        ]),
        header("Galerie"),
        back(),
        arrow("Left", "‹", (0, 0.5), 50),
        arrow("Right", "›", (1, 0.5), -50),
    ])


def quiz(p):
    return obj("Quiz", FILL, [
        image(CREAM), hidden_group(),
        {"$class": "UIQuizView", "transitionDuration": 0.3,
         "_onBeforeShow": [call(p, "Populate", component="UIQuizView"),
                           call(p + "/Feedback", "SetText", "", component="Text")],
         "_onWin": [call(p + "/Feedback", "SetText", component="Text")],
         "_onLose": [call(p + "/Feedback", "SetText", component="Text")],
         "_currentGameVariable": asset("current-game"),
         "_itemsLayoutTransform": view_of(p + "/Answers", "RectTransform"),
         "_questionText": view_of(p + "/Question", "Text")},
    ], [
        header("Quiz"),
        back(),
        obj("Question", rect((0, 1), (1, 1), (0, -110), (-200, 80), (0.5, 1)), [text("", 30)]),
        obj("Answers", rect((0.5, 1), pos=(0, -220), size=(700, 0), pivot=(0.5, 1)), [
            {"$class": "VerticalLayoutGroup", "spacing": 18, "childControlWidth": True,
             "childControlHeight": True, "childForceExpandWidth": True, "childForceExpandHeight": False},
            {"$class": "ContentSizeFitter", "verticalFit": "PreferredSize"},
        ]),
        obj("Feedback", rect((0, 0), (1, 0), (0, 70), (-200, 60), (0.5, 0)), [text("", 26, ACCENT)]),
    ])


PIECES = [  # name, picture, start (x, y) and target (x, y) from the screen's centre, feedback
    ("Disc", "piece-disc.png", (-420, 120), (180, 120),
     {"FRENCH": "Le disque est à sa place.", "ENGLISH": "The disc is in place."}),
    ("Triangle", "piece-triangle.png", (-420, -20), (360, -20),
     {"FRENCH": "Le triangle est à sa place.", "ENGLISH": "The triangle is in place."}),
    ("Square", "piece-square.png", (-420, -160), (270, -160),
     {"FRENCH": "Le carré est à sa place.", "ENGLISH": "The square is in place."}),
]


def puzzle(p):
    targets = [obj(name, rect(pos=target, size=(72, 72)), [image(GREY, raycastTarget=False)])
               for name, _, _, target, _ in PIECES]
    pieces = [obj(name, rect(pos=start, size=(64, 64)), [
        image("#ffffff", sprite={"$file": "media/games/" + picture}),
        {"$class": "CanvasGroup"},
        {"$class": "UIDragImage", "_targetTransform": view_of(p + "/Targets/" + name, "RectTransform"),
         "_feedback": feedback,
         "_onPlaced": [call(p, "OnDragImagePlaced", component="UIDragAndDropView")]},
    ]) for name, picture, start, _, feedback in PIECES]
    return obj("Puzzle", FILL, [
        image(CREAM), hidden_group(),
        {"$class": "UIDragAndDropView", "transitionDuration": 0.3,
         "_onBeforeShow": [call(p, "ResetAllDragImages", component="UIDragAndDropView"),
                           call(p + "/Feedback", "SetText", "Posez chaque forme sur sa place.", component="Text"),
                           call(p + "/Done", "SetActive", False)],
         "_onFinished": [call(p + "/Done", "SetActive", True)],
         "_currentGameVariable": asset("current-game"),
         "_feedbackText": view_of(p + "/Feedback", "Text"),
         "_dragImages": [view_of(p + "/Pieces/" + name, "UIDragImage") for name, *_ in PIECES]},
    ], [
        header("Puzzle"),
        back(),
        obj("Board", rect(pos=(270, -20), size=(420, 420)), [image("#e4dccd", raycastTarget=False)]),
        obj("Targets", FILL, [], targets),
        obj("Pieces", FILL, [], pieces),
        obj("Feedback", rect((0, 0), (1, 0), (0, 70), (-200, 60), (0.5, 0)), [text("", 26, NAVY)]),
        obj("Done", rect((0, 1), (1, 1), (0, -90), (-200, 50), (0.5, 1)),
            [text("Bravo, tout est en place !", 30, ACCENT)], active=False),
    ])


def gallery_page():
    return obj("Page", rect(), [{"$class": "LayoutElement"}], [
        obj("Picture", rect((0, 0), (1, 1), (0, 30), (-240, -180)),
            [image("#ffffff", preserveAspect=True, raycastTarget=False)]),
        obj("Caption", rect((0, 0), (1, 0), (0, 40), (-240, 40), (0.5, 0)), [text("", 26)]),
    ])


def quiz_answer():
    p = "Answer"
    return obj(p, rect(size=(0, 70)), [
        image("#ffffff"), {"$class": "Button"}, {"$class": "LayoutElement", "preferredHeight": 70},
        {"$class": "UIQuizItem", "_text": view_of(p + "/Label", "Text"), "_image": view_of(p, "Image"),
         "_button": view_of(p, "Button")},
    ], [label("", 26)])


SCREENS = [("AudioPlayer", audio_player), ("Gallery", gallery), ("Quiz", quiz), ("Puzzle", puzzle)]


def menu():
    entries = [  # button, caption, variable, value, screen
        ("Audio", "Guide audio", "current-group", "group-audio", "AudioPlayer"),
        ("Gallery", "Galerie", "current-group", "group-gallery", "Gallery"),
        ("Quiz", "Quiz (étape 1)", "current-game", "game-quiz", "Quiz"),
        ("Puzzle", "Puzzle (étape 2)", "current-game", "game-puzzle", "Puzzle"),
    ]
    buttons = [button(name, caption, rect(pos=(0, 150 - i * 90), size=(460, 70)),
                      [{"target": asset(variable), "method": "SetValue", "arg": asset(value)}, show(screen)],
                      NAVY, CREAM, 26)
               for i, (name, caption, variable, value, screen) in enumerate(entries)]
    return obj("Menu", FILL, [
        image(CREAM), hidden_group(),
        {"$class": "UIDialog", "transitionDuration": 0.3,
         "_onBeforeShow": [call("Progression", "Unlock", component="POIUnlock")]},
    ], [header("Écrans de la visite")] + buttons + [
        obj("Done", rect((0, 0), (1, 0), (0, 60), (-200, 50), (0.5, 0)),
            [text("Visite terminée !", 30, ACCENT)], active=False),
    ])


def scene():
    return {"objects": [
        {"name": "EventSystem", "components": [{"$class": "EventSystem"}, {"$class": "StandaloneInputModule"}]},
        {"name": "UI", "components": [{"$class": "UIMain", "_startView": view_of("Canvas/Menu")}]},
        {"name": "Audio", "components": [
            {"$class": "AudioSource"},
            {"$class": "AudioMaster", "_currentAudioVariable": asset("current-audio"),
             "_currentAudioPlaybackTimeVariable": asset("audio-time")}]},
        {"name": "Wiring", "children": [
            listener("AudioChanged", "on-audio-changed", "SetCurrentAudioClip"),
            listener("AudioPlay", "audio-play", "Play"),
            listener("AudioPause", "audio-pause", "Pause"),
            listener("AudioSeek", "audio-seek", "ReadPlaybackTimeFromVariable"),
            {"name": "ShowMenu", "components": [
                {"$class": "EventListener", "listenedEvent": asset("show-menu"), "response": [show("Menu")]}]},
        ]},
        {"name": "Progression", "components": [
            {"$class": "POIUnlock",
             "_onFinished": [call("Canvas/Menu/Done", "SetActive", True)],
             "_bindings": [{"key": asset("game-quiz"), "value": view_of("Canvas/Menu/Quiz", "Button")},
                           {"key": asset("game-puzzle"), "value": view_of("Canvas/Menu/Puzzle", "Button")}]}]},
        obj("Canvas", {}, [
            {"$class": "Canvas"},
            {"$class": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
             "matchWidthOrHeight": 0.5},
            {"$class": "GraphicRaycaster"},
        ], [menu()] + [make("Canvas/" + name) for name, make in SCREENS]),
    ]}


def listener(name, event, method):
    return {"name": name, "components": [
        {"$class": "EventListener", "listenedEvent": asset(event),
         "response": [call("Audio", method, component="AudioMaster")]}]}


def main(folder):
    folder = Path(folder)
    write(folder / "scenes" / "main.json", scene())
    for name, make in SCREENS:
        write(folder / "prefabs" / (slug(name) + ".json"), make(name))
    write(folder / "prefabs" / "gallery-page.json", gallery_page())
    write(folder / "prefabs" / "quiz-answer.json", quiz_answer())


def slug(name):
    return "".join("-" + c.lower() if c.isupper() else c for c in name).lstrip("-")


def write(path, value):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(value, ensure_ascii=False, indent=2) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "tests/fixtures/tours/screens")
