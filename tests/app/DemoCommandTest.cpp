// promenade demo on the demo-walk fixture: a track replayed at ten times its pace
// brings the walker to a place; the scenario checks the proximity notice and
// takes two pictures, numbered in the output folder beside summary.json.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/reflect/Json.h"
#include "engine/render/ImageCodec.h"
#include "tests/app/CommandRunner.h"
#include "tests/support/TourFolder.h"

namespace {

namespace fs = std::filesystem;
using promenade::testing::ReadText;
using promenade::testing::RunPromenade;
using promenade::testing::ScratchFolder;
using promenade::testing::TourFolder;

// Each test gets its own scratch folder and runs the real executable, which inherits the
// environment set here. The pattern is to call Promenade, leave if skipped is set, then check the
// exit code and the summary.
class DemoCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Under the sanitizers the GL driver's leftovers at exit come from libraries
    // unloaded by then, which the leak checker can neither name nor suppress.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  }

  // Runs promenade; skips the test where there is no offscreen OpenGL ES.
  promenade::testing::CommandResult Promenade(const std::vector<std::string>& arguments) {
    auto result = RunPromenade(arguments, scratch.path());
    // Only noted here: GTEST_SKIP returns from the function it stands in without a value, so the
    // test body has to do the skipping.
    if (result.err.find("no offscreen graphics") != std::string::npos) skipped = result.err;
    return result;
  }
  // Only useful after a run that wrote its summary; for a missing file ReadText gives empty text,
  // which is not JSON.
  engine::Json Summary() const { return engine::Json::parse(ReadText(output / "summary.json")); }

  // Declared before output, which is built from its path: members are initialised in the order of
  // declaration.
  ScratchFolder scratch{"promenade-demo"};
  fs::path output = scratch.path() / "out";
  std::string walk = TourFolder::Fixture("demo-walk").string();
  std::string skipped;
};

// Gives one entry for every step, empty where the key is missing, so an index here is also the
// index of the step.
std::vector<std::string> Names(const engine::Json& steps, const char* key) {
  std::vector<std::string> names;
  for (const auto& step : steps) names.push_back(step.contains(key) ? step[key].get<std::string>() : "");
  return names;
}

TEST_F(DemoCommandTest, PlaysTheToursDemoIntoNumberedPicturesAndASummary) {
  // A former run's pictures go; other files stay.
  TourFolder::WriteAt(output / "summary.json", R"({"screenshots": ["07-old.png", "../outside.png"]})");
  // The former summary decides what is removed. This picture is listed and goes; keep.png is not
  // listed, and outside.png is listed but lies outside the folder, so both must survive.
  TourFolder::WriteAt(output / "07-old.png", "old");
  TourFolder::WriteAt(output / "keep.png", "mine");
  TourFolder::WriteAt(scratch.path() / "outside.png", "not in the folder");

  auto result = Promenade({"demo", walk, "-o", output.string()});
  // Comes before the exit code is checked, so a machine without offscreen graphics skips the test
  // and does not fail it.
  if (!skipped.empty()) GTEST_SKIP() << skipped;
  ASSERT_EQ(result.exitCode, 0) << result.err << result.out;

  const engine::Json summary = Summary();
  EXPECT_EQ(summary["tour"], "Demo walk fixture");
  EXPECT_EQ(summary["passed"], true);
  EXPECT_EQ(summary["failures"], 0);
  EXPECT_EQ(summary["screenshots"], engine::Json::parse(R"(["01-start.png", "02-arrived.png"])"));
  EXPECT_EQ(Names(summary["steps"], "name"),
            (std::vector<std::string>{"far from the gate at first", "expect", "screenshot 01-start.png",
                                      "four seconds on, the gate is reached", "expect", "at the gate"}));
  // Pictures belong to the steps at index 2 and 5; the last one shows that a step with a name of
  // its own can also carry a picture.
  EXPECT_EQ(Names(summary["steps"], "screenshot"),
            (std::vector<std::string>{"", "", "01-start.png", "", "", "02-arrived.png"}));
  std::int64_t frames = 0;
  for (const auto& step : summary["steps"]) {
    EXPECT_EQ(step["passed"], true) << step.dump();
    // A step may be too short for the clock to measure, so zero is allowed here, while the whole
    // run must take some time.
    EXPECT_GE(step["wallSeconds"].get<double>(), 0);
    frames += step["frames"].get<std::int64_t>();
  }
  EXPECT_EQ(summary["steps"][3]["frames"], 80);  // 4 s at 0.05 s a frame
  // The step length 0.05 has no exact binary form, so 80 of them need not add up to exactly 4.
  EXPECT_NEAR(summary["steps"][3]["gameSeconds"].get<double>(), 4.0, 1e-5);
  EXPECT_EQ(summary["frames"], frames);
  // The wait takes 80 frames, which leaves 2 for the other five steps together.
  EXPECT_EQ(summary["frames"], 82);
  EXPECT_GT(summary["wallSeconds"].get<double>(), 0);

  for (const char* picture : {"01-start.png", "02-arrived.png"}) {
    engine::Image image = engine::LoadImageFile(output / picture);
    EXPECT_EQ(image.width, 1280) << picture;
    EXPECT_EQ(image.height, 720) << picture;
  }
  EXPECT_FALSE(fs::exists(output / "shots")) << "pictures go straight into the output folder";
  EXPECT_FALSE(fs::exists(output / "07-old.png"));
  EXPECT_TRUE(fs::exists(output / "keep.png"));
  EXPECT_TRUE(fs::exists(scratch.path() / "outside.png"));
  EXPECT_NE(result.err.find("6 steps, 0 failed, 2 screenshots"), std::string::npos) << result.err;
}

TEST_F(DemoCommandTest, AGivenTrackReplacesTheToursAndAFailedCheckFailsTheDemo) {
  // The same tour and scenario as in the first test; only the track differs, so the changed result
  // comes from the walker's path.
  auto result = Promenade({"demo", walk, "-o", output.string(), "--track",
                           (TourFolder::Fixture("demo-walk") / "media" / "far-away.gpx").string()});
  if (!skipped.empty()) GTEST_SKIP() << skipped;
  // 1 means the demo played and a check failed; a demo that is refused and never plays gives 2, as
  // the refusals below expect.
  EXPECT_EQ(result.exitCode, 1) << result.err;
  const engine::Json summary = Summary();
  EXPECT_EQ(summary["passed"], false);
  EXPECT_EQ(summary["failures"], 1);
  // Index 4 is the second "expect" of the step list in the first test, the one after the four
  // seconds' wait.
  const engine::Json& arrival = summary["steps"][4];
  EXPECT_EQ(arrival["passed"], false);
  EXPECT_EQ(arrival["failure"]["failed"], "expect");
  EXPECT_EQ(arrival["failure"]["actual"], nullptr);
  // The run goes on after a failure.
  EXPECT_EQ(summary["screenshots"].size(), 2u);
  // The failure is also printed on standard output as compact JSON, with no space after the colon.
  EXPECT_NE(result.out.find("\"failed\":\"expect\""), std::string::npos) << result.out;
}

TEST_F(DemoCommandTest, WithoutAFolderItPlaysTheDemoTourOfPromenadeTours) {
  ScratchFolder tours("promenade-tours");
  // The copy has to be named demo: that is the folder looked for under PROMENADE_TOURS when no
  // tour is given.
  fs::copy(walk, tours.path() / "demo", fs::copy_options::recursive);
  setenv("PROMENADE_TOURS", tours.path().c_str(), 1);
  auto result = Promenade({"demo", "-o", output.string()});
  // Cleared straight after the run and before the skip can return, so that later tests in this
  // process do not inherit it.
  unsetenv("PROMENADE_TOURS");
  if (!skipped.empty()) GTEST_SKIP() << skipped;
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(Summary()["folder"], (tours.path() / "demo").string());
}

struct Refusal {
  const char* what;
  std::vector<std::string> arguments;  // after "demo"; WALK is the demo-walk fixture
  const char* message;
};

// Each is refused before anything is written.
TEST_F(DemoCommandTest, RefusesWhatItCannotPlay) {
  const Refusal refusals[] = {
      {"a second folder", {"WALK", "other"}, "unexpected argument \"other\""},
      {"an unknown option", {"WALK", "--fast"}, "unknown option --fast"},
      {"an option without its value", {"WALK", "-o"}, "-o needs a value"},
      {"a bad size", {"WALK", "--size", "0x720"}, "--size takes <width>x<height>"},
      {"no tour there", {"NOWHERE"}, "cannot read"},
      {"a tour without a demo", {TourFolder::Fixture("map-tour").string()}, "names no demo to play"},
      {"a missing track", {"WALK", "--track", "NOWHERE/walk.gpx"}, "walk.gpx"},
  };
  for (const Refusal& refusal : refusals) {
    std::vector<std::string> arguments = {"demo"};
    for (std::string argument : refusal.arguments) {
      if (argument == "WALK") argument = walk;
      // NOWHERE has seven letters, so substr(7) keeps what follows it: NOWHERE/walk.gpx becomes
      // nowhere/walk.gpx in the scratch folder, where nothing of that name was made.
      if (argument.starts_with("NOWHERE")) argument = (scratch.path() / "nowhere").string() + argument.substr(7);
      arguments.push_back(argument);
    }
    auto result = Promenade(arguments);
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    EXPECT_EQ(result.exitCode, 2) << refusal.what << ": " << result.err;
    EXPECT_NE(result.err.find(refusal.message), std::string::npos) << refusal.what << ": " << result.err;
  }
}

TEST_F(DemoCommandTest, HelpListsTheOptions) {
  // Calls RunPromenade directly because help is expected to work without graphics, so there is no
  // reason to skip.
  auto result = RunPromenade({"demo", "--help"}, scratch.path());
  EXPECT_EQ(result.exitCode, 0);
  for (const char* option : {"tour-folder", "-o <out-dir>", "--track <file>", "--size WxH", "PROMENADE_TOURS"})
    EXPECT_NE(result.out.find(option), std::string::npos) << option;
}

}  // namespace
