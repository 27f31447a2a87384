// promenade run, headless: the start scene of a tour for a number of frames,
// its last frame written to a picture; refusals of what it cannot run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/ImageCodec.h"
#include "tests/app/CommandRunner.h"
#include "tests/support/TourFolder.h"

namespace {

using promenade::testing::RunPromenade;
using promenade::testing::ScratchFolder;
using promenade::testing::TourFolder;

// Both screens have to end in the same 960 by 720 picture: the first at its plain size, the second
// because 480 x 2 = 960 and 360 x 2 = 720. The safe area of the second must not change the size of
// the picture.
TEST(RunCommand, ShowsTheStartSceneOfATourForTheFramesAsked) {
  ScratchFolder scratch("promenade-run");
  auto picture = scratch.path() / "menu.png";
  // The last argument 1 replaces a value already set. The setting stays in this process's
  // environment after the test.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // Under the sanitizers the GL driver's leftovers at exit come from libraries
  // unloaded by then, which the leak checker can neither name nor suppress.
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  // The size is in device-independent units: at 2 pixels a unit, half as many.
  const std::vector<std::string> screens[] = {{"--size", "960x720"}, {"--size", "480x360", "--dpr", "2", "--safe-area", "10,0,0,0"}};
  for (const auto& screen : screens) {
    SCOPED_TRACE(screen[1]);
    std::vector<std::string> arguments = {"run", TourFolder::Fixture("views").string(), "--frames", "30", "--screenshot",
                                          picture.string()};
    // The screen's options go after the common ones, so an entry may hold any number of them.
    arguments.insert(arguments.end(), screen.begin(), screen.end());
    auto result = RunPromenade(arguments, scratch.path());
    // This comes before the exit code is checked, so a machine without offscreen graphics skips
    // the test and does not fail it. The skip returns from the whole test, leaving out the second
    // screen too.
    if (result.err.find("cannot open a window") != std::string::npos)
      GTEST_SKIP() << "no offscreen OpenGL ES here: " << result.err;
    EXPECT_EQ(result.exitCode, 0) << result.err;
    engine::Image frame = engine::LoadImageFile(picture);
    EXPECT_EQ(frame.width, 960);
    EXPECT_EQ(frame.height, 720);
  }
}

// The exit code tells the two kinds of refusal apart: 2 for an argument that makes no sense, here
// a frame count of 0 or one that is no number, and 1 for a well-formed command whose tour cannot
// be read.
TEST(RunCommand, RefusesWhatItCannotRun) {
  ScratchFolder scratch("promenade-run-refusals");
  EXPECT_EQ(RunPromenade({"run", TourFolder::Fixture("views").string(), "--frames", "0"}, scratch.path()).exitCode, 2);
  EXPECT_EQ(RunPromenade({"run", TourFolder::Fixture("views").string(), "--frames", "none"}, scratch.path()).exitCode, 2);
  // The folder is named inside the scratch folder but not created, so no tour can be found there.
  auto missing = RunPromenade({"run", (scratch.path() / "no-tour").string(), "--frames", "1"}, scratch.path());
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("holds no readable tour.json"), std::string::npos) << missing.err;
}

// Each spelling is looked for as a plain substring of standard output, placeholders included.
// Rewording WxH or T,R,B,L in the help therefore needs the same change here.
TEST(RunCommand, HelpListsEveryOption) {
  ScratchFolder scratch("promenade-run-help");
  auto result = RunPromenade({"run", "--help"}, scratch.path());
  EXPECT_EQ(result.exitCode, 0);
  for (const char* option : {"tour-folder", "--size WxH", "--dpr N", "--safe-area T,R,B,L", "--fullscreen", "--language", "--audience", "--location",
                             "gpsd[:HOST[:PORT]]", "track:FILE", "none", "LON,LAT", "--author", "--speed", "--frames",
                             "--screenshot", "-o DIR", "--verbose",
                             "arrow keys", "Escape", "F11"})
    EXPECT_NE(result.out.find(option), std::string::npos) << option;
}

TEST(RunCommand, RefusesBadOptionsSayingWhy) {
  ScratchFolder scratch("promenade-run-options");
  const std::string views = TourFolder::Fixture("views").string();
  // The arguments are what follows "run". The message is a fragment of the error output, so a row
  // may stop before the part it does not care about, such as the quoted value.
  struct Refusal {
    std::vector<std::string> arguments;
    const char* message;
  };
  // Rows stand at the edges of what the parser accepts. A size of 4000x100 is fine by itself, but
  // at 3 pixels a unit its width becomes 12000, past 8192, while its height is just 300. A safe
  // area needs exactly four numbers, so three and five are both refused, and so is a negative one.
  // In 4.83,95 the order is longitude, latitude, and 95 is beyond the 90 degrees a latitude can
  // reach. A decimal comma, a semicolon between coordinates and a gpsd port left empty after its
  // colon are refused too.
  const Refusal refusals[] = {
      {{views, "--size", "1280"}, "--size takes <width>x<height>, each from 1 to 8192, not \"1280\""},
      {{views, "--dpr", "0"}, "--dpr takes a number of pixels per unit above 0, at most 8, not \"0\""},
      {{views, "--dpr", "2,5"}, "--dpr takes a number of pixels per unit above 0, at most 8"},
      {{views, "--size", "4000x100", "--dpr", "3"}, "--size times --dpr makes 12000x300 pixels, more than 8192 a side"},
      {{views, "--safe-area", "24,0,16"}, "--safe-area takes TOP,RIGHT,BOTTOM,LEFT, four numbers of units from 0"},
      {{views, "--safe-area", "24,0,16,0,1"}, "--safe-area takes TOP,RIGHT,BOTTOM,LEFT"},
      {{views, "--safe-area", "24,-1,16,0"}, "--safe-area takes TOP,RIGHT,BOTTOM,LEFT"},
      {{views, "--language", "klingon"}, "--language takes fr, en, de, es or it, not \"klingon\""},
      {{views, "--audience", "teen"}, "--audience takes adult or child"},
      {{views, "--location", "wifi"}, "--location takes gpsd[:HOST[:PORT]], track:FILE, none or LON,LAT"},
      {{views, "--location", "4.83,95"}, "--location takes gpsd[:HOST[:PORT]], track:FILE, none or LON,LAT, not \"4.83,95\""},
      {{views, "--location", "4.83;45.76"}, "--location takes"},
      {{views, "--location", "gpsd:host:"}, "--location takes"},
      {{views, "--speed", "2"}, "--speed is the pace of a track: give --location track:FILE with it"},
      {{views, "--location", "track:walk.gpx", "--speed", "-1"}, "--speed takes a replay pace above 0"},
      {{views, "--screenshot", "a.png"}, "give --frames N with it"},
      {{views, "--frames"}, "--frames needs a value"},
      {{views, "--windowed"}, "unknown option --windowed"},
      {{views, views}, "unexpected argument"},
      // Checked against the tour, before any window opens.
      {{views, "--language", "de", "--frames", "1"}, "the tour does not offer GERMAN; it offers FRENCH, ENGLISH"},
      {{TourFolder::Fixture("demo-walk").string(), "--language", "en", "--frames", "1"},
       "the tour has no language settings (a Localization asset)"},
      {{views, "--location", "track:nowhere.gpx", "--frames", "1"}, "no track file"},
  };
  for (const Refusal& refusal : refusals) {
    std::vector<std::string> arguments = {"run"};
    arguments.insert(arguments.end(), refusal.arguments.begin(), refusal.arguments.end());
    auto result = RunPromenade(arguments, scratch.path());
    // The expected message is printed with a wrong code, as that is what identifies the row in
    // this loop.
    EXPECT_EQ(result.exitCode, 2) << refusal.message << ": " << result.err;
    EXPECT_NE(result.err.find(refusal.message), std::string::npos) << result.err;
  }
}

// With both display variables gone, run falls back to what the demo command does and has to say so
// on standard error. The -o folder then receives the walk's files, and the message must name it.
TEST(RunCommand, WithoutADisplayItSaysSoAndPlaysTheDemo) {
  ScratchFolder scratch("promenade-run-headless");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  auto output = scratch.path() / "demo";
  auto result = RunPromenade({"run", TourFolder::Fixture("demo-walk").string(), "-o", output.string()}, scratch.path());
  // The fallback draws offscreen and opens no window, so the text that marks missing graphics
  // differs from the one the windowed tests look for.
  if (result.err.find("no offscreen graphics") != std::string::npos) GTEST_SKIP() << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.err.find("promenade run: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); playing the demo "
                            "offscreen instead, into " + output.string()),
            std::string::npos)
      << result.err;
  // The exit code and the message alone would not show that the walk was played; its summary and
  // its first picture do.
  EXPECT_TRUE(std::filesystem::exists(output / "summary.json"));
  EXPECT_TRUE(std::filesystem::exists(output / "01-start.png"));
}

// A fixed position given on the command line reaches the scene once it runs:
// the fixture's gate announces the visitor standing at it.
TEST(RunCommand, AFixedLocationIsWhereTheVisitorStands) {
  ScratchFolder scratch("promenade-run-fixed");
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  // The position is longitude first. Without --verbose the line awaited below would not be
  // printed, as it is an [info] line.
  auto result = RunPromenade({"run", TourFolder::Fixture("demo-walk").string(), "--location", "4.8225,45.7623", "--frames",
                              "5", "--verbose"},
                             scratch.path());
  if (result.err.find("cannot open a window") != std::string::npos) GTEST_SKIP() << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // The same pair stands on both sides of the dashes because the given position and the gate's
  // coincide.
  EXPECT_NE(result.err.find("[info] MapDistanceNotification: (4.8225, 45.7623) -- (4.8225, 45.7623)"), std::string::npos)
      << result.err;
}

// The demo tour walked from its first place: the arrival's log lines show on
// the console only when asked for, tagged by the component that wrote them.
TEST(RunCommand, InformationLinesShowOnlyWhenVerbose) {
  ScratchFolder scratch("promenade-run-verbose");
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  const std::filesystem::path demo = std::filesystem::path(PROMENADE_SOURCE_DIR) / "tours/demo";
  // Both runs share these arguments, so --verbose is the one difference between them and alone
  // accounts for the [info] lines.
  const std::vector<std::string> walk = {"run", demo.string(), "--location",
                                         "track:" + (demo / "media/track/demo-walk.gpx").string(), "--speed", "40",
                                         "--frames", "240"};
  auto quiet = RunPromenade(walk, scratch.path());
  if (quiet.err.find("cannot open a window") != std::string::npos) GTEST_SKIP() << quiet.err;
  EXPECT_EQ(quiet.exitCode, 0) << quiet.err;
  // No component may print an information line here, whichever it is, so the search is for the
  // bare tag.
  EXPECT_EQ(quiet.err.find("[info]"), std::string::npos) << quiet.err;

  std::vector<std::string> verbose = walk;
  verbose.push_back("--verbose");
  auto told = RunPromenade(verbose, scratch.path());
  EXPECT_EQ(told.exitCode, 0) << told.err;
  // The search stops at the first digits of the longitude, so the exact point of the track at
  // which the arrival is logged does not matter.
  EXPECT_NE(told.err.find("[info] MapDistanceNotification: (5.55"), std::string::npos) << told.err;
}

}  // namespace
