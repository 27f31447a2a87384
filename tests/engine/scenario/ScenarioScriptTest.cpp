/*
 * Checks how script text becomes a list of steps, without a world or a window. Malformed scripts
 * go through Parse and must give exact messages that name the step and the path to the fault. A
 * well-formed script is then compared field by field with the steps it should yield, including
 * defaults and values left unset. Scripts read with Load add the file name, line and column to
 * their errors. Both ways of reading report a bad script by throwing ScenarioError.
 */
#include "engine/scenario/ScenarioScript.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TempDir.h"

namespace promenade::testing {
namespace {

using engine::Json;
using engine::ScenarioError;
using engine::ScenarioScript;
using Kind = engine::ScenarioStep::Kind;

// Turns the thrown message into a value, so the table below can compare it with EXPECT_EQ. A
// script accepted by mistake gives "no error", which then shows up as an ordinary mismatch. Only
// ScenarioError is caught: text that is not JSON at all fails outside this helper's reach, so the
// scripts given to it must at least be valid JSON.
std::string ErrorOf(std::string_view script) {
  try {
    ScenarioScript::Parse(Json::parse(script));
  } catch (const ScenarioError& error) {
    return error.what();
  }
  return "no error";
}

// Messages are compared whole, so their wording is fixed here as well as the place they name. A
// fault inside a step starts with the step's number, counted from 0, and goes on with the path; a
// fault at the top level has the path alone.
TEST(ScenarioScriptTest, MalformedScriptsNameTheStepAndThePath) {
  struct Case {
    const char* script;
    const char* error;
  };
  // Inside a step, an unknown key has a path that ends in that key, as in /steps/0/tap/buton,
  // while a missing key is reported at the object that lacks it, as in /steps/0/drag. The full
  // list of actions stands in two of the messages, for an empty step and for an unknown action, so
  // adding an action means changing both. The last cases show that with "do" the step's keys sit
  // beside it, so the path has no /screen part.
  const Case cases[] = {
      {R"([])", "/: expected a script object {\"steps\": [...]}, found a list"},
      {R"({"step": []})", "/step: unknown key \"step\"; expected steps, frameStep, label"},
      {R"({})", "/steps: expected a list of steps, found nothing"},
      {R"({"frameStep": 0, "steps": []})", "/frameStep: expected a number of seconds above 0 (at most 10), found the number 0"},
      {R"({"steps": [{"frames": 1}, 3]})", "step 1: /steps/1: expected a step object {\"<action>\": ...}, found the number 3"},
      {R"({"steps": [{}]})",
       "step 0: /steps/0: expected one action: frames, seconds, pointerDown, pointerMove, pointerUp, touchDown, touchMove, "
       "touchUp, tap, drag, wheel, key, gyroscope, location, replayTrack, call, set, screenshot, dump, expect, waitFor, "
       "expectLog, screen"},
      {R"({"steps": [{"frames": 1, "tap": {"at": [0, 0]}}]})",
       "step 0: /steps/0/tap: a step has one action; this one has \"frames\" and \"tap\""},
      {R"({"steps": [{"tapp": {}}]})",
       "step 0: /steps/0/tapp: unknown action \"tapp\"; expected one of frames, seconds, pointerDown, pointerMove, pointerUp, "
       "touchDown, touchMove, touchUp, tap, drag, wheel, key, gyroscope, location, replayTrack, call, set, screenshot, dump, "
       "expect, waitFor, expectLog, screen"},
      {R"({"steps": [{"frames": -1}]})", "step 0: /steps/0/frames: expected a whole number from 0, found the number -1"},
      {R"({"steps": [{"frames": 2.5}]})", "step 0: /steps/0/frames: expected a whole number from 0, found the number 2.5"},
      {R"({"steps": [{"frames": 1}, {"tap": {"at": [1]}}]})",
       "step 1: /steps/1/tap/at: expected a screen point [x, y], found a list"},
      {R"({"steps": [{"tap": {"at": {"$ref": "poi-1"}}}]})",
       "step 0: /steps/0/tap/at: expected a screen point [x, y] or a scene object {\"$object\": path}, found an object"},
      {R"({"steps": [{"tap": {"at": {"$object": "Canvas/Visit", "anchor": [0.5]}}}]})",
       "step 0: /steps/0/tap/at/anchor: expected an anchor [x, y] in fractions of the rectangle, found a list"},
      {R"({"steps": [{"tap": {"at": {"$object": "Canvas/Visit", "ofset": [1, 2]}}}]})",
       "step 0: /steps/0/tap/at: expected a reference {\"$object\": path} (with \"$component\": class) or {\"$ref\": id}, found an object"},
      {R"({"steps": [{"tap": {"at": [1, 2], "buton": 1}}]})", "step 0: /steps/0/tap/buton: unknown key \"buton\"; expected at, button"},
      {R"({"steps": [{"tap": {"at": [1, 2], "button": 3}}]})",
       "step 0: /steps/0/tap/button: expected 0 (primary), 1 (secondary) or 2 (middle), found the number 3"},
      {R"({"steps": [{"drag": {"from": [1, 2]}}]})", "step 0: /steps/0/drag: missing \"to\""},
      {R"({"steps": [{"location": [200, 10]}]})",
       "step 0: /steps/0/location: expected a longitude from -180 to 180 and a latitude from -90 to 90, found a list"},
      {R"({"steps": [{"replayTrack": {"file": "../walk.gpx"}}]})",
       "step 0: /steps/0/replayTrack/file: expected a track file inside the tour folder, found the string \"../walk.gpx\""},
      {R"({"steps": [{"replayTrack": {"file": "walk.gpx", "speed": 0}}]})",
       "step 0: /steps/0/replayTrack/speed: expected a replay speed above 0, found the number 0"},
      {R"({"steps": [{"replayTrack": {"speed": 2}}]})", "step 0: /steps/0/replayTrack: missing \"file\""},
      {R"({"steps": [{"frames": 1, "desktopOnly": 1}]})", "step 0: /steps/0/desktopOnly: expected true or false, found the number 1"},
      {R"({"steps": [{"set": {"target": {"$object": "A"}, "field": "x"}}]})", "step 0: /steps/0/set: missing \"value\""},
      {R"({"steps": [{"dump": {"$object": "A", "$component": 3}}]})",
       "step 0: /steps/0/dump/$component: expected a class name, found the number 3"},
      {R"({"steps": [{"dump": "Canvas"}]})",
       "step 0: /steps/0/dump: expected a reference {\"$object\": path} (with \"$component\": class) or {\"$ref\": id}, found the string \"Canvas\""},
      {R"({"steps": [{"screenshot": "../outside.png"}]})",
       "step 0: /steps/0/screenshot: expected a .png file name inside the output folder, found the string \"../outside.png\""},
      {R"({"steps": [{"screenshot": "/tmp/a.png"}]})",
       "step 0: /steps/0/screenshot: expected a .png file name inside the output folder, found the string \"/tmp/a.png\""},
      {R"({"steps": [{"expect": {"target": {"$ref": "a"}, "field": "x", "equals": 1, "tolerance": -1}}]})",
       "step 0: /steps/0/expect/tolerance: expected a number from 0, found the number -1"},
      {R"({"steps": [{"waitFor": {"target": {"$ref": "a"}, "field": "x", "equals": 1, "seconds": 0}}]})",
       "step 0: /steps/0/waitFor/seconds: expected a number of seconds above 0, at most 120, found the number 0"},
      {R"({"steps": [{"expect": {"target": {"$ref": "a"}, "field": "x", "equals": 1, "seconds": 5}}]})",
       "step 0: /steps/0/expect/seconds: unknown key \"seconds\"; expected target, field, equals, tolerance"},
      {R"({"steps": [{"expectLog": {"message": "a", "prefix": "b"}}]})",
       "step 0: /steps/0/expectLog: expected either \"message\" or \"prefix\""},
      {R"({"steps": [{"expectLog": {"message": "a", "level": "fatal"}}]})",
       "step 0: /steps/0/expectLog/level: expected info, warning, error or exception, found the string \"fatal\""},
      {R"({"steps": [{"label": 5}]})", "step 0: /steps/0/label: expected a string, found the number 5"},
      {R"({"steps": [{"screen": {}}]})", "step 0: /steps/0/screen: expected one of \"size\", \"dpr\" and \"safeArea\" at least"},
      {R"({"steps": [{"screen": {"size": [412, 0]}}]})",
       "step 0: /steps/0/screen/size: expected a width and a height from 1 to 8192, found a list"},
      {R"({"steps": [{"screen": {"dpr": 0}}]})",
       "step 0: /steps/0/screen/dpr: expected pixels per unit above 0, at most 8, found the number 0"},
      {R"({"steps": [{"screen": {"safeArea": [24, 0, 16]}}]})",
       "step 0: /steps/0/screen/safeArea: expected [top, right, bottom, left] insets in units, found a list"},
      {R"({"steps": [{"screen": {"safeArea": [24, 0, -1, 0]}}]})",
       "step 0: /steps/0/screen/safeArea: expected insets from 0, found a list"},
      {R"({"steps": [{"screen": {"orientation": "landscape"}}]})",
       "step 0: /steps/0/screen/orientation: unknown key \"orientation\"; expected size, dpr, safeArea"},
      {R"({"steps": [{"do": "screen", "size": [412, 915], "orientation": "portrait"}]})",
       "step 0: /steps/0/orientation: unknown key \"orientation\"; expected size, dpr, safeArea"},
      {R"({"steps": [{"do": 3}]})", "step 0: /steps/0/do: expected a string, found the number 3"},
  };
  // Goes on after a mismatch, so one run shows every message that has changed, each with its
  // script.
  for (const Case& test : cases) EXPECT_EQ(ErrorOf(test.script), test.error) << test.script;
}

TEST(ScenarioScriptTest, StepsReadAsWritten) {
  // Covers a step that is only a label, an action with and without a label beside it, points given
  // as numbers and as objects, and the screen step in both its nested form and its flat form with
  // "do".
  ScenarioScript script = ScenarioScript::Parse(Json::parse(R"({"frameStep": 0.02, "steps": [
      {"label": "start"},
      {"seconds": 1},
      {"label": "press", "tap": {"at": {"$object": "Canvas/Visit"}, "button": 1}},
      {"drag": {"from": [0, 0], "to": {"$object": "Canvas/Slider", "anchor": [0.25, 0.5], "offset": [0, -8]}}},
      {"gyroscope": [0, 0, 0, 1], "desktopOnly": true},
      {"expectLog": {"prefix": "Tour", "level": "warning"}},
      {"screen": {"size": [412, 915], "dpr": 2.625, "safeArea": [24, 0, 16, 0]}},
      {"screen": {"dpr": 3}},
      {"label": "turned", "do": "screen", "size": [915, 412], "safeArea": [0, 24, 0, 16]}]})"));

  EXPECT_FLOAT_EQ(script.frameStep, 0.02f);
  ASSERT_EQ(script.steps.size(), 9u);
  // A label alone is a step of its own kind, so it takes a place in the numbering of steps.
  EXPECT_EQ(script.steps[0].kind, Kind::Label);
  EXPECT_EQ(script.steps[1].kind, Kind::Frames);
  // Seconds are turned into frames while parsing: 1 second at a frameStep of 0.02 makes 50 frames,
  // so there is no separate kind for them.
  EXPECT_EQ(script.steps[1].frames, 50);
  EXPECT_EQ(script.steps[2].kind, Kind::Tap);
  EXPECT_EQ(script.steps[2].label, "press");
  EXPECT_EQ(script.steps[2].button, 1);
  // A point given as an object leaves the numeric point empty; the reference is kept as JSON and
  // not looked up while parsing.
  EXPECT_FALSE(script.steps[2].at.point);
  EXPECT_EQ(script.steps[2].at.object, Json::parse(R"({"$object": "Canvas/Visit"})"));
  EXPECT_EQ(script.steps[3].frames, 10);  // the default number of moves
  // The anchor and the offset are taken out into fields of their own, so what stays in the object
  // is a plain reference.
  EXPECT_EQ(script.steps[3].to.object, Json::parse(R"({"$object": "Canvas/Slider"})"));
  EXPECT_EQ(script.steps[3].to.anchor, engine::Vector2(0.25f, 0.5f));
  EXPECT_EQ(script.steps[3].to.offset, engine::Vector2(0, -8));
  EXPECT_FALSE(script.steps[2].at.anchor);
  // Four numbers are accepted here, where the runner's tests give three angles.
  EXPECT_EQ(script.steps[4].kind, Kind::Gyroscope);
  EXPECT_TRUE(script.steps[4].desktopOnly);
  EXPECT_FALSE(script.steps[3].desktopOnly);
  EXPECT_TRUE(script.steps[5].prefix);
  EXPECT_EQ(script.steps[5].level, engine::LogLevel::Warning);
  EXPECT_EQ(script.steps[6].kind, Kind::Screen);
  EXPECT_EQ(script.steps[6].screenSize, engine::Vector2(412, 915));
  // 2.625 has an exact binary form, so comparing floats for equality holds.
  EXPECT_EQ(script.steps[6].devicePixelRatio, 2.625f);
  EXPECT_EQ(script.steps[6].safeArea, (engine::ScreenInsets{24, 0, 16, 0}));
  // An empty value is how the step says that a setting was not mentioned, as opposed to one set to
  // zero.
  EXPECT_FALSE(script.steps[7].screenSize);  // kept as it is
  EXPECT_FALSE(script.steps[7].safeArea);
  EXPECT_EQ(script.steps[8].kind, Kind::Screen);  // the same step with "do"
  EXPECT_EQ(script.steps[8].label, "turned");
  EXPECT_EQ(script.steps[8].screenSize, engine::Vector2(915, 412));
  EXPECT_EQ(script.steps[8].safeArea, (engine::ScreenInsets{0, 24, 0, 16}));
}

TEST(ScenarioScriptTest, ErrorsInAFileNameItsLine) {
  TempDir folder;
  struct Case {
    const char* text;
    const char* error;
  };
  // Positions are line and column, both counted from 1. For the bad frame count, column 14 is
  // where -2 begins; for the number out of range, column 19 is the last character of 1e999, which
  // begins at column 15. Only the fault in a well-formed file can also name its step, since the
  // other two stop the reading of the JSON itself.
  const Case cases[] = {
      {"{\"steps\": [\n  {\"frames\": 1},\n  oops\n]}", ":3:3: invalid JSON: syntax error"},
      {"{\"steps\": [\n  {\"frames\": 1},\n  {\"frames\": -2}\n]}",
       ":3:14: step 1: /steps/1/frames: expected a whole number from 0, found the number -2"},
      {"{\"steps\": [\n  {\"seconds\": 1e999}\n]}",
       ":2:19: expected a number that fits a double (up to about 1.8e308), found 1e999"},
  };
  const auto file = folder.path() / "script.json";
  for (const Case& test : cases) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Load opens the file. Opening it again for the next case empties the file first.
    std::ofstream(file) << test.text;
    try {
      ScenarioScript::Load(file);
      // Reached only when Load did not throw. It records a failure without leaving the loop, so
      // the remaining cases still run.
      ADD_FAILURE() << "no error for " << test.text;
    } catch (const ScenarioError& error) {
      // Only the beginning is compared, which leaves room for further detail after it, such as a
      // JSON parser's own account of a syntax error.
      EXPECT_TRUE(std::string(error.what()).starts_with(file.string() + test.error)) << error.what();
    }
  }
  // A file that cannot be read gives the same exception type as a faulty one, so a caller needs a
  // single handler.
  EXPECT_THROW(ScenarioScript::Load(folder.path() / "missing.json"), ScenarioError);
}

}  // namespace
}  // namespace promenade::testing
