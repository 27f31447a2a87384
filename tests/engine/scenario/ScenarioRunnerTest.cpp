// Scripts played against the fixture tour tests/fixtures/scenario: a camera,
// a 3D statue with a box collider, an overlay canvas with a label and a button
// whose click sets the label's text through a stored call.
#include "engine/scenario/ScenarioRunner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/geo/LocationService.h"
#include "engine/geo/Map.h"
#include "engine/geo/MarkerManager.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/EventHandlers.h"
#include "tests/support/GraphicsLibraries.h"
#include "tests/support/RenderTest.h"
#include "tests/support/TempDir.h"
#include "tests/support/TourClasses.h"

namespace promenade::testing {

// Counts what reaches the statue: clicks routed through the camera's ray
// caster, Escape presses, wheel notches and frames; Say logs its argument.
class ScenarioProbe : public engine::Component, public engine::ui::IPointerClickHandler {
 public:
  // Public because the registration below takes pointers to these members from outside the class;
  // through it script steps read the counts by name.
  int clicks = 0;
  int escapes = 0;
  float wheel = 0;
  int frames = 0;

  // The event data is ignored: a click counts by having arrived, so a tap whose ray misses the
  // statue leaves the count alone.
  void OnPointerClick(engine::ui::PointerEventData&) override { ++clicks; }
  // Lets a call step put a line of the script's choice in the log, for a later expectLog step to
  // find.
  void Say(const std::string& line) { engine::Log(line); }

 protected:
  // A key press and a wheel delta belong to a single frame, so they are added up here; an
  // expectation some frames later can still see them.
  void Update() override {
    const engine::Input& input = engine::Input::Of(world());
    if (input.GetKeyDown("Escape")) ++escapes;
    // A sum, not the latest delta: after a wheel step of 2 notches the field stays at 2 through
    // the frames of the steps that follow.
    wheel += input.mouseScrollDelta().y;
    ++frames;
  }
};

}  // namespace promenade::testing

using promenade::testing::ScenarioProbe;
// These strings are the names that steps give as "field" and "method", so a rename here must be
// carried into the scripts below. The using declaration above lets the class be registered without
// its namespace, as the scripts write it in "$component".
REFLECT_CLASS(ScenarioProbe, engine::Component)
    .field("clicks", &ScenarioProbe::clicks)
    .field("escapes", &ScenarioProbe::escapes)
    .field("wheel", &ScenarioProbe::wheel)
    .field("frames", &ScenarioProbe::frames)
    .method("Say", &ScenarioProbe::Say);

namespace promenade::testing {
namespace {

using engine::Json;

// The size each test starts from, in pixels. The screenshot tests derive the pixels they look at
// from it, and the map test its viewport.
constexpr int kWidth = 320, kHeight = 240;

// Plays JSON steps against a fresh world with the tour opened in it, while the window is shared by
// the whole suite. A test calls Play, then looks at the result, at the printed lines through
// Lines, or at the world itself. Successive Play calls in one test use the same runner and world,
// so what one script changes is still there for the next.
class ScenarioRunnerTest : public ::testing::Test {
 protected:
  // When no window can be opened, window stays null and unavailable holds the reason; SetUp turns
  // that into a skip. The derived fixture inherits this pair, and GoogleTest runs it once for each
  // suite, so the second suite opens a window of its own.
  static void SetUpTestSuite() {
    promenade::testing::OpenOffscreenWindow("Promenade scenario tests", kWidth, kHeight, window, unavailable);
  }
  // Lets go of the window at the end of the suite instead of leaving it to the destruction of
  // statics at process exit.
  static void TearDownTestSuite() { window.reset(); }

  // A skip or a failed ASSERT in here keeps the test body from running, so a body can rely on the
  // runner being there and the tour being open.
  void SetUp() override {
    if (!window) GTEST_SKIP() << "Offscreen OpenGL ES is not available here: " << unavailable;
    // Made before the tour opens, so the run sees the location service.
    service = &world.CreateGameObject("Map").AddComponent<engine::geo::LocationService>();
    // Screenshots go to the temporary folder and printed lines to the string stream, so a test can
    // read both back and leaves nothing behind in the source tree.
    runner = std::make_unique<engine::ScenarioRunner>(world, *window,
                                                      engine::ScenarioOptions{.outputFolder = output.path(), .out = &out});
    // Open returns something that is set only on failure, hence the ASSERT_FALSE and the
    // dereference in its message.
    auto problem = runner->Open(std::filesystem::path(PROMENADE_SOURCE_DIR) / tour);
    ASSERT_FALSE(problem) << *problem;
    // Added after the tour is open, so it comes last among the statue's components. A tour without
    // an object at this path leaves probe null.
    if (auto* statue = world.Find("Statue")) probe = &statue->AddComponent<ScenarioProbe>();
  }
  // The window is shared by every test: a screen step must not carry over.
  void TearDown() override {
    // TearDown runs even after SetUp has skipped the test, and then there is no window to resize.
    if (window) window->Resize(kWidth, kHeight);
  }

  // Takes only the list of steps as JSON text and wraps it: [{"frames": 3}] becomes {"steps":
  // [{"frames": 3}]}. A malformed script throws out of Parse and fails the test; a step that fails
  // while running is counted in the result instead.
  engine::ScenarioResult Play(std::string_view steps) {
    return runner->Run(engine::ScenarioScript::Parse(Json::parse("{\"steps\": " + std::string(steps) + "}")));
  }

  // Parses each printed line by itself, so a line that is not complete JSON throws here. It covers
  // all output since the stream was last emptied; a test that plays several scripts and wants only
  // the newest lines calls out.str("") first.
  std::vector<Json> Lines() const {
    std::vector<Json> lines;
    std::istringstream text(out.str());
    for (std::string line; std::getline(text, line);) lines.push_back(Json::parse(line));
    return lines;
  }

  static inline std::unique_ptr<engine::Window> window;
  static inline std::string unavailable;
  // Read by SetUp, so a derived fixture can choose another tour in its constructor.
  std::string tour = "tests/fixtures/scenario";
  TempDir output;
  std::ostringstream out;
  // Declared before the runner, as are the output folder and the stream: members are destroyed in
  // reverse order, so the runner goes before the things it was given.
  engine::World world;
  engine::geo::LocationService* service = nullptr;
  std::unique_ptr<engine::ScenarioRunner> runner;
  ScenarioProbe* probe = nullptr;
};

// JSON text rather than a plain string value, so it is spliced into a step without quotes around
// it.
constexpr const char* kLabel = R"({"$object": "Canvas/Label", "$component": "Text"})";

// Builds one whole expect step, without a comma after it. The text is pasted between quotes as it
// is, so it must not hold characters that JSON needs escaped.
std::string ExpectLabel(std::string_view text) {
  return std::string(R"({"expect": {"target": )") + kLabel + R"(, "field": "text", "equals": ")" + std::string(text) + "\"}}";
}

// The first expectation pins the starting text, so that "Clicked" at the end can only have come
// from the tap. A step that passes prints nothing.
TEST_F(ScenarioRunnerTest, ATapOnTheButtonRunsItsStoredCall) {
  auto result = Play("[" + ExpectLabel("Waiting") + R"(, {"tap": {"at": {"$object": "Canvas/Visit"}}}, )" +
                     ExpectLabel("Clicked") + "]");

  EXPECT_TRUE(result.passed());
  EXPECT_EQ(result.stepsRun, 3u);
  EXPECT_TRUE(out.str().empty()) << out.str();
}

TEST_F(ScenarioRunnerTest, SoundFollowsFrameTimeWhateverTheEnvironmentAsks) {
  const char* asked = getenv("PROMENADE_AUDIO_OUTPUT");
  // Copied into a string because the pointer from getenv may no longer be valid once setenv has
  // changed the variable.
  const std::optional<std::string> saved = asked ? std::optional<std::string>(asked) : std::nullopt;
  setenv("PROMENADE_AUDIO_OUTPUT", "device", 1);
  engine::LogCapture log;
  // Where there is no sound device, the device output falls back to silence too, but says so.
  EXPECT_EQ(engine::AudioSystem::Of(world).output(), engine::AudioOutput::Silent);
  // Tells a silent output that was chosen from one that was fallen back to, which would have
  // logged. The message is evaluated only on failure, when the list has a front.
  EXPECT_TRUE(log.Lines(engine::LogLevel::Error).empty()) << log.Lines(engine::LogLevel::Error).front();
  // The environment belongs to the whole process, so later tests would see the change. Unset and
  // empty are different states, hence two branches; the checks above are EXPECTs so that this is
  // still reached when they fail.
  if (saved) {
    setenv("PROMENADE_AUDIO_OUTPUT", saved->c_str(), 1);
  } else {
    unsetenv("PROMENADE_AUDIO_OUTPUT");
  }
}

TEST_F(ScenarioRunnerTest, ATapBesideTheButtonLeavesTheLabel) {
  auto result = Play(R"([{"tap": {"at": [10, 10]}}, )" + ExpectLabel("Waiting") + "]");

  EXPECT_TRUE(result.passed()) << out.str();
}

// Both steps are counted as run although the first fails. The frame count of exactly 3 also shows
// that neither opening the tour nor checking a value runs a frame.
TEST_F(ScenarioRunnerTest, AFailedExpectationPrintsOneLineAndTheRunGoesOn) {
  auto result = Play(R"([{"label": "wrong on purpose", "expect": {"target": )" + std::string(kLabel) +
                     R"(, "field": "text", "equals": "Clicked"}}, {"frames": 3}])");

  EXPECT_EQ(result.failures, 1u);
  EXPECT_EQ(result.stepsRun, 2u);
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Lines()[0], Json::parse(R"({"step": 0, "label": "wrong on purpose", "failed": "expect",
      "target": {"$object": "Canvas/Label", "$component": "Text"}, "field": "text",
      "expected": "Clicked", "actual": "Waiting"})"));
  EXPECT_EQ(world.frameCount(), 3);
}

TEST_F(ScenarioRunnerTest, NumbersMatchWithinTheTolerance) {
  struct Case {
    const char* equals;
    double tolerance;
    bool passes;
  };
  // The tolerance applies to each number: 10.04 is 0.04 from 10 and passes at 0.05, while 10.2 is
  // 0.2 away and fails. The last two cases show that it does not bridge a different count of
  // numbers or a string in place of a list.
  const Case cases[] = {{"[10, 20]", 0, true}, {"[10.04, 19.96]", 0.05, true}, {"[10.2, 20]", 0.05, false},
                        {"[10, 20, 0]", 1, false}, {"\"10, 20\"", 1, false}};
  // Set once for all cases; the later scripts find the position still in place.
  Play(R"([{"set": {"target": {"$object": "Canvas/Visit", "$component": "RectTransform"}, "field": "anchoredPosition", "value": [10, 20]}}])");
  for (const Case& test : cases) {
    auto result = Play(std::string(R"([{"expect": {"target": {"$object": "Canvas/Visit", "$component": "RectTransform"},
        "field": "anchoredPosition", "equals": )") + test.equals + ", \"tolerance\": " + std::to_string(test.tolerance) + "}}]");
    EXPECT_EQ(result.passed(), test.passes) << test.equals;
  }
}

// A waitFor runs frames until its value comes (as a network answer would),
// and fails as an expectation does once its time is up.
TEST_F(ScenarioRunnerTest, AWaitRunsFramesUntilTheValueComesOrItsTimeIsUp) {
  // Guards the dereferences below, since SetUp leaves the pointer null when it finds no statue.
  ASSERT_TRUE(probe);
  // Left open on purpose after the comma: each use adds "equals", perhaps "seconds", and the
  // closing braces.
  const std::string frames = R"({"target": {"$object": "Statue", "$component": "ScenarioProbe"}, "field": "frames", )";
  // The wait ends on the first frame that matches, so the count is exactly 5 and not beyond.
  EXPECT_TRUE(Play("[{\"waitFor\": " + frames + R"("equals": 5}}])").passed());
  EXPECT_EQ(probe->frames, 5);

  // The count only goes up, so -1 cannot come and the 0.2 seconds must run out.
  auto result = Play("[{\"waitFor\": " + frames + R"("equals": -1, "seconds": 0.2}}])");
  EXPECT_EQ(result.failures, 1u);
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Lines()[0]["failed"], "waitFor");
  EXPECT_EQ(Lines()[0]["expected"], -1);
  EXPECT_GT(probe->frames, 5) << "frames ran while it waited";
}

// Two taps but one expected click: the first must hit the statue and the second, near the corner,
// must miss it.
TEST_F(ScenarioRunnerTest, ATapOnA3DObjectHitsItThroughTheCamera) {
  auto result = Play(R"([{"tap": {"at": {"$object": "Statue"}}}, {"tap": {"at": [5, 5]}},
      {"expect": {"target": {"$object": "Statue", "$component": "ScenarioProbe"}, "field": "clicks", "equals": 1}}])");

  EXPECT_TRUE(result.passed()) << out.str();
}

// One object for each source of the centre. The statue has a collider; the plinth has only a mesh,
// whose bounds centre {0, 2, 0} moved by its position {-1, 0, 8} gives {-1, 2, 8}; the marker has
// neither, so its position counts.
TEST_F(ScenarioRunnerTest, A3DObjectsScreenCentreIsItsColliderItsMeshOrItsPosition) {
  auto& mesh = world.Own(std::make_unique<engine::Mesh>());
  mesh.SetBounds(engine::Bounds({0, 2, 0}, {1, 1, 1}));
  auto& plinth = world.CreateGameObject("Plinth");
  plinth.transform().SetPosition({-1, 0, 8});
  plinth.AddComponent<engine::MeshFilter>().SetMesh(&mesh);
  world.CreateGameObject("Marker").transform().SetPosition({0, -1, 6});
  const engine::Camera& camera = *engine::Camera::allCameras(world).front();
  struct Case {
    const char* object;
    engine::Vector3 centre;
  };
  const Case cases[] = {{"Statue", {2, 1, 10}}, {"Plinth", {-1, 2, 8}}, {"Marker", {0, -1, 6}}};
  for (const Case& test : cases) {
    Play(std::string(R"([{"pointerMove": {"at": {"$object": ")") + test.object + R"("}}}])");
    engine::Vector3 expected = camera.WorldToScreenPoint(test.centre);
    engine::Vector2 at = engine::Input::Of(world).mousePosition();
    EXPECT_NEAR(at.x, expected.x, 0.01) << test.object;
    EXPECT_NEAR(at.y, expected.y, 0.01) << test.object;
  }
  world.Find("Marker")->transform().SetPosition({0, 0, -3});
  Play(R"([{"tap": {"at": {"$object": "Marker"}}}])");
  // The pointer moves above printed nothing, so the failed tap's line is the first one.
  EXPECT_EQ(Lines().at(0)["error"], "\"Marker\" is behind the camera");
}

// Points inside a rectangle and offsets in units land on the same part of the
// screen at any size and pixel ratio.
TEST_F(ScenarioRunnerTest, APointOfARectangleIsAtItsAnchorMovedByUnits) {
  // The second screen differs in proportions and pixel ratio, so an offset wrongly taken as pixels
  // would show: at 2.5 the offset [4, -2] is 10 and -5 pixels.
  for (const char* screen : {R"({"size": [320, 240], "dpr": 1})", R"({"size": [200, 300], "dpr": 2.5})"}) {
    Play(std::string(R"([{"screen": )") + screen + "}]");
    // Read after the screen step, since that step lays the canvas out anew. Corners 0 and 2 are
    // opposite ones, so together they give the rectangle's extent on both axes.
    const auto corners = world.Find("Canvas/Visit")->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    const float ratio = engine::Screen::Of(world).devicePixelRatio();
    Play(R"([{"pointerMove": {"at": {"$object": "Canvas/Visit", "anchor": [0.25, 1], "offset": [4, -2]}}}])");
    engine::Vector2 at = engine::Input::Of(world).mousePosition();
    EXPECT_NEAR(at.x, corners[0].x + 0.25f * (corners[2].x - corners[0].x) + 4 * ratio, 0.01) << screen;
    EXPECT_NEAR(at.y, corners[2].y - 2 * ratio, 0.01) << screen;
  }
  // Empties the stream so that the first line read below belongs to the statue's tap.
  out.str("");
  auto result = Play(R"([{"tap": {"at": {"$object": "Statue", "anchor": [0, 0]}}}])");
  EXPECT_EQ(result.failures, 1u);
  EXPECT_EQ(Lines().at(0)["error"], "\"Statue\" has no UI rectangle for an anchor to be in");
}

TEST_F(ScenarioRunnerTest, AMapMarkersPointIsWhereTheMapShowsIt) {
  engine::GameObject& mapObject = *world.Find("Map");
  auto& map = mapObject.AddComponent<engine::geo::Map>();
  auto& markers = mapObject.AddComponent<engine::geo::MarkerManager>();
  // The viewport covers the whole window, so points on the map and points on the screen share the
  // same pixels.
  map.SetViewport({0, 0, kWidth, kHeight});
  map.SetCentre({5.55, 46.9});
  map.SetZoom(16);
  // The new object must be made under the parent handed in; that is what gives it the path
  // Map/Bridge used below.
  markers.Create(5.551f, 46.9005f, [](engine::Transform& parent) -> engine::GameObject& {
    return parent.world().CreateGameObject("Bridge", &parent);
  });
  Play(R"([{"pointerMove": {"at": {"$object": "Map/Bridge"}}}])");
  const engine::Vector2 shown = map.ScreenPoint({5.551f, 46.9005f});
  EXPECT_NEAR(engine::Input::Of(world).mousePosition().x, shown.x, 0.01);
  EXPECT_NEAR(engine::Input::Of(world).mousePosition().y, shown.y, 0.01);
  // Guards against both sides being wrong alike: longitude 5.551 lies east of the centre's 5.55,
  // so the point must be right of x 160.
  EXPECT_GT(shown.x, kWidth / 2) << "east of the centre";
}

// An inactive object can still be found and read, as the fourth step shows, but it cannot be
// tapped. Steps are numbered from 0, so the failing fifth step is reported as 4.
TEST_F(ScenarioRunnerTest, FieldsAndMethodsThroughTheRegistry) {
  auto result = Play(std::string(R"([{"set": {"target": )") + kLabel + R"(, "field": "text", "value": "Set"}}, )" +
                     ExpectLabel("Set") + R"(, {"call": {"target": {"$object": "Canvas/Visit"}, "method": "SetActive", "arg": false}},
      {"expect": {"target": {"$object": "Canvas/Visit"}, "field": "activeInHierarchy", "equals": false}},
      {"tap": {"at": {"$object": "Canvas/Visit"}}}])");

  EXPECT_EQ(result.failures, 1u);
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Lines()[0], Json::parse(R"({"step": 4, "failed": "tap", "error": "\"Canvas/Visit\" is not active, so it is not on the screen"})"));
}

TEST_F(ScenarioRunnerTest, StepsThatCannotBeCarriedOutSayWhy) {
  struct Case {
    const char* step;
    const char* error;
  };
  // The cases go through what has to be resolved in turn: the object or asset, its component, the
  // method, its argument and the field. A missing argument is an error of its own, not a default
  // value.
  const Case cases[] = {
      {R"({"tap": {"at": {"$object": "Canvas/Missing"}}})", "no scene object at \"Canvas/Missing\""},
      {R"({"dump": {"$ref": "nothing"}})", "no asset has the id \"nothing\""},
      {R"({"dump": {"$object": "Canvas", "$component": "Slider"}})", "unresolved reference: \"Canvas\" has no Slider component"},
      {R"({"call": {"target": {"$object": "Canvas"}, "method": "Explode"}})", "unknown method \"Explode\" of GameObject"},
      {R"({"call": {"target": {"$object": "Canvas"}, "method": "SetActive"}})",
       "the method \"SetActive\" of GameObject takes true or false: give it an \"arg\""},
      {R"({"call": {"target": {"$object": "Canvas"}, "method": "SetActive", "arg": 3}})",
       "arg: expected true or false, found the number 3"},
      {R"({"set": {"target": {"$object": "Canvas/Label", "$component": "Text"}, "field": "txet", "value": "x"}})",
       "unknown field \"txet\" of Text"},
      {R"({"expect": {"target": {"$object": "Canvas"}, "field": "colour", "equals": 1}})", "unknown field \"colour\" of GameObject"},
  };
  for (const Case& test : cases) {
    // Each case expects exactly one line, so the lines of the case before must go.
    out.str("");
    auto result = Play(std::string("[") + test.step + "]");
    EXPECT_EQ(result.failures, 1u) << test.step;
    ASSERT_EQ(Lines().size(), 1u) << test.step;
    EXPECT_EQ(Lines()[0]["error"], test.error) << test.step;
  }
}

// For "exists" a target that cannot be found gives the value false rather than an error, so only
// the last step, which claims the missing object is there, fails.
TEST_F(ScenarioRunnerTest, AnyTargetTellsWhetherItExists) {
  auto result = Play(R"([{"expect": {"target": {"$object": "Canvas"}, "field": "exists", "equals": true}},
      {"expect": {"target": {"$object": "Canvas/Missing"}, "field": "exists", "equals": false}},
      {"expect": {"target": {"$ref": "nothing"}, "field": "exists", "equals": false}},
      {"expect": {"target": {"$object": "Canvas/Missing"}, "field": "exists", "equals": true}}])");
  EXPECT_EQ(result.failures, 1u) << out.str();
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Lines()[0]["step"], 3);
}

// A match uses up the log as far as the matching line. Step 2 takes "Tour started" and step 3
// takes "Tour ended", so step 4 finds nothing left, although its message was logged once, and
// reports an empty "recent".
TEST_F(ScenarioRunnerTest, LogExpectationsMatchInOrder) {
  auto result = Play(R"([{"call": {"target": {"$object": "Statue", "$component": "ScenarioProbe"}, "method": "Say", "arg": "Tour started"}},
      {"call": {"target": {"$object": "Statue", "$component": "ScenarioProbe"}, "method": "Say", "arg": "Tour ended"}},
      {"expectLog": {"message": "Tour started", "level": "info"}},
      {"expectLog": {"prefix": "Tour e"}},
      {"expectLog": {"message": "Tour started"}},
      {"expectLog": {"prefix": "Tour", "level": "error"}}])");

  EXPECT_EQ(result.failures, 2u);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], Json::parse(R"({"step": 4, "failed": "expectLog", "message": "Tour started", "recent": []})"));
  EXPECT_EQ(lines[1]["step"], 5);
  EXPECT_EQ(lines[1]["level"], "error");
}

TEST_F(ScenarioRunnerTest, ALogLineThatIsNotUtf8StillPrintsAsJson) {
  // The byte E9 followed by a space is not valid UTF-8, and JSON text has to be. The one bad byte
  // comes back as the three bytes of U+FFFD, with the rest of the line kept.
  engine::Log("caf\xE9 ouvert");
  auto result = Play(R"([{"expectLog": {"message": "closed"}}])");
  EXPECT_EQ(result.failures, 1u);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["recent"].back()["message"], "caf\xEF\xBF\xBD ouvert") << "the stray byte reads as U+FFFD";
}

TEST_F(ScenarioRunnerTest, AScreenshotShowsTheSceneAndItsCanvas) {
  auto result = Play(R"([{"frames": 1}, {"screenshot": "shots/start.png"}])");

  ASSERT_TRUE(result.passed()) << out.str();
  engine::Image shot = engine::LoadImageFile(output.path() / "shots/start.png");
  ASSERT_EQ(shot.width, kWidth);
  ASSERT_EQ(shot.height, kHeight);
  // Pixels lie row by row with their channels side by side: at width 320, pixel(5, 5) starts at (5
  // * 320 + 5) * channels. Only the first three channels are compared, so an alpha channel would
  // not matter.
  auto pixel = [&](int x, int y) {
    const std::uint8_t* p = &shot.pixels[(static_cast<std::size_t>(y) * shot.width + x) * shot.channels];
    return std::vector<int>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(pixel(kWidth / 2, kHeight / 2 - 40), (std::vector<int>{0xe0, 0xa0, 0x30}));  // the button
  EXPECT_EQ(pixel(5, 5), (std::vector<int>{0x20, 0x40, 0x60}));                          // the camera's background
}

TEST_F(ScenarioRunnerTest, AScreenStepTurnsThePhoneAndTheLayoutFollowsAtOnce) {
  engine::Screen& screen = engine::Screen::Of(world);
  // Looks the corners up on every call, so each check sees the layout as it is after the latest
  // step.
  auto labelTop = [&] {
    return world.Find("Canvas/Label")->GetComponent<engine::ui::RectTransform>()->GetWorldCorners()[1].y;
  };
  auto result = Play(R"([{"screen": {"size": [120, 200], "dpr": 2, "safeArea": [12, 0, 8, 0]}},
                         {"screenshot": "portrait.png"}])");
  ASSERT_TRUE(result.passed()) << out.str();
  EXPECT_EQ(window->width(), 240);
  EXPECT_EQ(window->height(), 400);
  EXPECT_EQ(screen.devicePixelRatio(), 2);
  // Insets are given as top, right, bottom, left in units and doubled here by the ratio: 12
  // becomes 24 at the top and 8 becomes 16 at the bottom. The rectangle's y is measured from the
  // bottom edge, hence 16.
  EXPECT_EQ(screen.safeArea(), (engine::Rect{0, 16, 240, 400 - 24 - 16}));
  EXPECT_FLOAT_EQ(labelTop(), 400);
  engine::Image portrait = engine::LoadImageFile(output.path() / "portrait.png");
  EXPECT_EQ(portrait.width, 240);
  EXPECT_EQ(portrait.height, 400);

  // Turned: what the step leaves out stays, in units.
  result = Play(R"([{"screen": {"size": [200, 120]}}])");
  ASSERT_TRUE(result.passed()) << out.str();
  EXPECT_EQ(screen.width(), 400);
  EXPECT_EQ(screen.height(), 240);
  EXPECT_EQ(screen.devicePixelRatio(), 2);
  EXPECT_EQ(screen.safeAreaInsets(), (engine::ScreenInsets{24, 0, 16, 0}));
  EXPECT_FLOAT_EQ(labelTop(), 240);

  // 8000 is within the range a script may ask for, but at 2 pixels per unit it makes 16000, so the
  // refusal comes when the step runs. The screen keeps its 400 pixels of width.
  result = Play(R"([{"screen": {"size": [8000, 100], "dpr": 2}}])");
  EXPECT_EQ(result.failures, 1u);
  EXPECT_NE(out.str().find("the window cannot be 16000 x 200 pixels (1 to 8192 a side)"), std::string::npos) << out.str();
  EXPECT_EQ(screen.width(), 400);
}

TEST_F(ScenarioRunnerTest, AScreenshotShowsPicturesFirstDrawnInItDecoded) {
  engine::Image red(16, 16, 3);
  // Sets the first of each pixel's three channels and leaves the other two at zero, which gives
  // the d0, 0, 0 expected below.
  for (std::size_t i = 0; i < red.pixels.size(); i += 3) red.pixels[i] = 0xd0;
  const std::filesystem::path file = output.path() / "red.png";
  engine::WritePng(file, red);
  engine::GameObject& cover = world.CreateGameObject("Cover", &world.Find("Canvas")->transform());
  auto& rect = cover.AddComponent<engine::ui::RectTransform>();
  // Anchors at opposite corners with no size of its own stretch the picture over the whole canvas,
  // so the middle pixel is sure to lie in it.
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 1});
  rect.SetSizeDelta({0, 0});
  cover.AddComponent<engine::ui::Image>().sprite = &world.Own(std::make_unique<engine::Sprite>(file));

  // No frames step comes first: this screenshot is the first drawing of the sprite, so a picture
  // taken before the file was decoded would lack the red.
  auto result = Play(R"([{"screenshot": "cover.png"}])");
  ASSERT_TRUE(result.passed()) << out.str();
  engine::Image shot = engine::LoadImageFile(output.path() / "cover.png");
  const std::uint8_t* middle = &shot.pixels[(static_cast<std::size_t>(kHeight / 2) * shot.width + kWidth / 2) * shot.channels];
  EXPECT_EQ((std::vector<int>{middle[0], middle[1], middle[2]}), (std::vector<int>{0xd0, 0, 0}));
}

TEST_F(ScenarioRunnerTest, InputStepsReachTheScene) {
  engine::Vector2 reported{0, 0};
  // Added before Play, because the location step reports the new position while the script runs.
  service->OnLocationChanged.Add([&](engine::Vector2 position) { reported = position; });
  auto result = Play(R"([{"key": "Escape"}, {"wheel": {"notches": 2, "at": [100, 100]}},
      {"drag": {"from": [10, 10], "to": [110, 60], "frames": 5}},
      {"gyroscope": [0, 90, 0]}, {"location": [2.3522, 48.8566]},
      {"touchDown": {"at": [20, 30], "finger": 1}}, {"touchMove": {"at": [40, 50], "finger": 1}},
      {"expect": {"target": {"$object": "Statue", "$component": "ScenarioProbe"}, "field": "escapes", "equals": 1}},
      {"expect": {"target": {"$object": "Statue", "$component": "ScenarioProbe"}, "field": "wheel", "equals": 2}}])");

  EXPECT_TRUE(result.passed()) << out.str();
  const engine::Input& input = engine::Input::Of(world);
  EXPECT_EQ(input.mousePosition(), engine::Vector2(40, 50)) << "the drag's end, then the finger down drives the pointer";
  // The terms follow the steps: key 2, wheel 1, drag 7 for its 5 moves, gyroscope 1, location 1,
  // and one for each of the two touch steps. The expectations add none.
  EXPECT_EQ(world.frameCount(), 2 + 1 + 7 + 1 + 1 + 2);
  // The script never lifts the finger, so the touch is still there to look at.
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 1);
  EXPECT_EQ(input.GetTouch(0).position, engine::Vector2(40, 50));
  EXPECT_TRUE(input.gyro().supported());
  EXPECT_NEAR(input.gyro().attitude().eulerAngles().y, 90, 0.01);
  // The first number is the longitude. The small margin allows for the values being held as
  // floats.
  EXPECT_NEAR(reported.x, 2.3522, 1e-4);
  EXPECT_NEAR(reported.y, 48.8566, 1e-4);
}

TEST_F(ScenarioRunnerTest, ADumpPrintsTheFieldsWithReferencesInTourForm) {
  auto result = Play(R"([{"dump": {"$object": "Canvas/Visit", "$component": "Button"}}, {"dump": {"$object": "Statue"}}])");

  ASSERT_TRUE(result.passed());
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["class"], "Button");
  // The stored call's target is printed as the reference a tour file would use, so dumped text can
  // be compared with tour data.
  EXPECT_EQ(lines[0]["fields"]["onClick"], Json::parse(R"([{"target": {"$object": "Canvas/Label", "$component": "Text"},
      "method": "SetText", "arg": "Clicked"}])"));
  EXPECT_EQ(lines[1]["fields"]["components"], Json::parse(R"(["Transform", "BoxCollider", "ScenarioProbe"])"));
}

// The small tour of the tour-loading tests: data assets that refer to each
// other, media and templates.
class ScenarioRunnerAssetsTest : public ScenarioRunnerTest {
 protected:
  // The constructor runs before SetUp, which is where the path is read.
  ScenarioRunnerAssetsTest() { tour = "tests/fixtures/tours/small"; }
};

// Values may be references too: "$ref" names an asset and "$file" a media file, both when setting
// and when comparing.
TEST_F(ScenarioRunnerAssetsTest, AssetsAreDumpedSetAndPassedByTheirIds) {
  auto result = Play(R"([{"dump": {"$ref": "church"}},
      {"set": {"target": {"$ref": "church"}, "field": "next", "value": {"$ref": "church"}}},
      {"expect": {"target": {"$ref": "church"}, "field": "next", "equals": {"$ref": "church"}}},
      {"set": {"target": {"$ref": "bridge"}, "field": "body", "value": {"$file": "media/church.txt"}}},
      {"expect": {"target": {"$ref": "bridge"}, "field": "body", "equals": {"$file": "media/church.txt"}}},
      {"call": {"target": {"$object": "Square/Fountain/Statue", "$component": "TestGuide"}, "method": "Greet", "arg": "friends"}}])");

  EXPECT_TRUE(result.passed()) << out.str();
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  // The dump is the first step, so "next" still names the bridge here although the step after it
  // points the field at the church itself.
  EXPECT_EQ(lines[0], Json::parse(R"({"step": 0, "dump": {"$ref": "church"}, "class": "TestNote", "fields": {
      "text": "Saint-Martin", "number": 1, "next": {"$ref": "bridge"}, "body": {"$file": "media/church.txt"}, "marker": null}})"));
  // The journal is kept in the world, so its last line shows that the call reached the component
  // with its argument.
  EXPECT_EQ(world.State<Journal>().lines.back(), "Statue.Greet friends");
}

}  // namespace
}  // namespace promenade::testing
