// On a phone held sideways the standard scene's hotspot panel and reader
// keep their text between their title and their buttons: what does not fit
// is scrolled into view by a drag or the wheel, a drag that starts on an
// entry does not open it, and a panel opened again starts at its top.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/DefaultTour.h"
#include "engine/assets/AssetStore.h"
#include "engine/scenario/ScenarioScript.h"
#include "tests/support/ScenarioTourTest.h"

namespace promenade::testing {
namespace {

// Opens the demo tour for each test. The asset store learns the standard app's folder first, so
// that it is known by the time the tour is opened.
class SidewaysPanelsTest : public ScenarioTourTest {
 protected:
  void SetUp() override {
    engine::AssetStore::Of(world).SetStandardApp(StandardAppFolder());
    OpenTour(std::filesystem::path(PROMENADE_SOURCE_DIR) / "tours" / "demo");
  }
};

// One script plays it all, and each part starts from the state the last one left: the video has to
// be closed before the hotspot's own Close is tapped, and the hotspot is reopened without turning
// the view again. The screen of 915 by 412 units at 2.625 pixels a unit is about 2402 by 1082
// pixels, wide but too low for the texts to fit.
TEST_F(SidewaysPanelsTest, TheHotspotPanelAndTheReaderScrollWhatDoesNotFitIntoView) {
  // A verticalNormalizedPosition of 1 is the top of the text and 0 its end. Pan and tilt turn the
  // panorama so that the hotspot is in view, and two frames pass before it is tapped. The drag
  // goes from 5% to 95% of the body's height, pushing the text up. It starts on an entry, so the
  // video's alpha of 0 and the null current-text show that neither a video nor a text was opened
  // by it. In the reader, three taps on Bigger make the text outgrow its body, and 20 notches down
  // must then bring it from 1 to 0.
  const auto script = engine::ScenarioScript::Parse(engine::Json::parse(R"({"steps": [
    {"screen": {"size": [915, 412], "dpr": 2.625}},
    {"frames": 30},
    {"label": "the clock's hotspot: its text, an entry to listen to and a video",
     "call": {"target": {"$ref": "current-poi"}, "method": "SetValue", "arg": {"$ref": "poi-porte"}}},
    {"seconds": 1.2},
    {"call": {"target": {"$object": "Panorama", "$component": "Pano"}, "method": "SetLocalPan", "arg": 79.1}},
    {"call": {"target": {"$object": "Panorama", "$component": "Pano"}, "method": "SetTilt", "arg": 23.3}},
    {"frames": 2},
    {"tap": {"at": {"$object": "Panorama/HotSpots/HotSpot 1"}}},
    {"seconds": 0.6},
    {"expect": {"target": {"$object": "Canvas/HotspotView/Body", "$component": "ScrollRect"}, "field": "verticalNormalizedPosition", "equals": 1, "tolerance": 0.001}},
    {"label": "a drag from an entry at the body's foot scrolls to the end and opens nothing",
     "drag": {"from": {"$object": "Canvas/HotspotView/Body", "anchor": [0.5, 0.05]},
              "to": {"$object": "Canvas/HotspotView/Body", "anchor": [0.5, 0.95]}, "frames": 12}},
    {"seconds": 0.5},
    {"expect": {"target": {"$object": "Canvas/HotspotView/Body", "$component": "ScrollRect"}, "field": "verticalNormalizedPosition", "equals": 0, "tolerance": 0.001}},
    {"expect": {"target": {"$object": "Canvas/VideoView", "$component": "CanvasGroup"}, "field": "alpha", "equals": 0}},
    {"expect": {"target": {"$ref": "current-text"}, "field": "_value", "equals": null}},
    {"label": "the video's entry, scrolled into view, opens it",
     "tap": {"at": {"$object": "Canvas/HotspotView/Body/Contents/Watch/Entry"}}},
    {"seconds": 0.4},
    {"expect": {"target": {"$object": "Canvas/VideoView", "$component": "CanvasGroup"}, "field": "alpha", "equals": 1}},
    {"tap": {"at": {"$object": "Canvas/VideoView/Safe/Controls/Close"}}},
    {"seconds": 0.4},
    {"label": "the hotspot opened again starts at its top",
     "tap": {"at": {"$object": "Canvas/HotspotView/Close"}}},
    {"seconds": 0.5},
    {"tap": {"at": {"$object": "Panorama/HotSpots/HotSpot 1"}}},
    {"seconds": 0.6},
    {"expect": {"target": {"$object": "Canvas/HotspotView/Body", "$component": "ScrollRect"}, "field": "verticalNormalizedPosition", "equals": 1, "tolerance": 0.001}},
    {"label": "the market hall's text in the reader, made bigger, runs past its body and scrolls too",
     "call": {"target": {"$ref": "current-poi"}, "method": "SetValue", "arg": {"$ref": "poi-halle"}}},
    {"seconds": 1.2},
    {"call": {"target": {"$object": "Panorama", "$component": "Pano"}, "method": "SetLocalPan", "arg": 31.6}},
    {"call": {"target": {"$object": "Panorama", "$component": "Pano"}, "method": "SetTilt", "arg": 8.6}},
    {"frames": 2},
    {"tap": {"at": {"$object": "Panorama/HotSpots/HotSpot 1"}}},
    {"seconds": 0.8},
    {"tap": {"at": {"$object": "Canvas/HotspotView/Body/Contents/Read/Entry"}}},
    {"seconds": 0.5},
    {"expect": {"target": {"$object": "Canvas/ReaderView/Title", "$component": "Text"}, "field": "text", "equals": "Une forêt de chêne"}},
    {"tap": {"at": {"$object": "Canvas/ReaderView/Bigger"}}},
    {"tap": {"at": {"$object": "Canvas/ReaderView/Bigger"}}},
    {"tap": {"at": {"$object": "Canvas/ReaderView/Bigger"}}},
    {"expect": {"target": {"$object": "Canvas/ReaderView/Body", "$component": "ScrollRect"}, "field": "verticalNormalizedPosition", "equals": 1, "tolerance": 0.001}},
    {"wheel": {"notches": -20, "at": {"$object": "Canvas/ReaderView/Body"}}},
    {"expect": {"target": {"$object": "Canvas/ReaderView/Body", "$component": "ScrollRect"}, "field": "verticalNormalizedPosition", "equals": 0, "tolerance": 0.001}}
  ]})"));
  const engine::ScenarioResult result = runner->Run(script);
  // The runner's output is printed on failure, since the result by itself says just that the
  // script did not pass.
  EXPECT_TRUE(result.passed()) << out.str();
}

}  // namespace
}  // namespace promenade::testing
