// A tour of content alone, with no scene of its own, runs on the standard app
// scene: it validates, and its walk shows and works every screen it reaches.
// An author's copy of the standard scene works the same.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

#include "app/ValidateCommand.h"
#include "engine/render/ImageCodec.h"
#include "tests/app/CommandRunner.h"
#include "tests/support/TourFolder.h"

namespace {

namespace fs = std::filesystem;
using promenade::testing::TourFolder;

const fs::path kTour = TourFolder::Fixture("two-places");

// MatchesRegex has to match the whole output, so a single warning line more fails the check. The
// middle part may be anything on that same line. A tour given here must be named "Two squares".
void ExpectNoProblems(const fs::path& tour) {
  std::ostringstream out, err;
  EXPECT_EQ(promenade::RunValidate(tour, out, err), 0) << out.str() << err.str();
  EXPECT_THAT(out.str(), ::testing::MatchesRegex("tour \"Two squares\": [^\n]*: no problems\n"));
}

// How many distinct colours a picture has: a black or blank screen has one.
std::size_t ColoursOf(const fs::path& picture) {
  engine::Image image = engine::LoadImageFile(picture);
  std::set<std::uint32_t> colours;
  // Steps one pixel at a time and packs its first three channels into one number, so (255, 128, 0)
  // counts as 0xFF8000. A fourth channel is ignored, and pixels differing in it alone count as one
  // colour. The picture needs at least three channels, or the bytes of neighbouring pixels would
  // be mixed.
  for (std::size_t p = 0; p + 2 < image.pixels.size(); p += image.channels)
    colours.insert(image.pixels[p] << 16 | image.pixels[p + 1] << 8 | image.pixels[p + 2]);
  return colours.size();
}

TEST(StandardApp, AContentOnlyTourValidatesAndPlaysItsWalkOnIt) {
  // The tour is validated before it is played, so a mistake in its content shows up under its own
  // message and not just as a failed walk.
  ExpectNoProblems(kTour);

  promenade::testing::ScratchFolder scratch("promenade-two-places");
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);  // the GL driver's leftovers, as in the other runs
  auto result = promenade::testing::RunPromenade({"demo", kTour.string(), "-o", scratch.path().string()}, scratch.path());
  if (result.err.find("no offscreen graphics") != std::string::npos) GTEST_SKIP() << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
  for (const char* picture : {"01-map.png", "02-gate.png", "03-hotspot.png", "06-quiz.png"}) {
    // A missing picture ends the test here, as there would be nothing to load on the next line.
    ASSERT_TRUE(fs::exists(scratch.path() / picture)) << picture;
    // A screen that failed to draw has one colour or a few; text, with its smoothed edges, and
    // pictures give far more than 20.
    EXPECT_GT(ColoursOf(scratch.path() / picture), 20u) << picture;
  }
}

// The broken file must log its error, hide the video screen and bring the map back within half a
// second. The good clip is then set through the same variable, which shows that the failure left
// the player usable. It waits at its start until PlayPause is tapped: 1.5 seconds after the tap
// its time is 1.5, although it had been open for half a second before. Closing the screen must
// also release the clip, so isPrepared turns false.
TEST(StandardApp, AVideoThatCannotPlayClosesItsScreenAndTheNextOnePlays) {
  TourFolder tour("two-places");
  tour.Write("media/broken.mp4", "not a video");
  tour.Write("media/clip.mp4", promenade::testing::ReadText(fs::path(PROMENADE_SOURCE_DIR) / "tests/fixtures/video/redblue.mp4"));
  // The scenario below refers to these two entries by their $id, so the names have to stay the
  // same in both.
  tour.Write("assets/videos.json", R"([
    {"$class": "Content", "$id": "video-broken", "type": "VIDEO", "_localizedAsset": {"FRENCH": {"$file": "media/broken.mp4"}}},
    {"$class": "Content", "$id": "video-clip", "type": "VIDEO", "_localizedAsset": {"FRENCH": {"$file": "media/clip.mp4"}}}])");
  // The video entries set current-video; the scenario sets it as they do.
  tour.Write("scenarios/video.json", R"json({"steps": [
    {"frames": 10},
    {"call": {"target": {"$ref": "current-video"}, "method": "SetValue", "arg": {"$ref": "video-broken"}}},
    {"seconds": 0.5},
    {"expectLog": {"message": "VideoPlayer : Cannot open \"media/broken.mp4\": not a video file (Invalid data found when processing input)", "level": "error"}},
    {"expect": {"target": {"$object": "Canvas/VideoView", "$component": "CanvasGroup"}, "field": "alpha", "equals": 0.0}},
    {"expect": {"target": {"$object": "Canvas/MapView", "$component": "CanvasGroup"}, "field": "alpha", "equals": 1.0}},
    {"call": {"target": {"$ref": "current-video"}, "method": "SetValue", "arg": {"$ref": "video-clip"}}},
    {"seconds": 0.5},
    {"expect": {"target": {"$object": "Canvas/VideoView", "$component": "CanvasGroup"}, "field": "alpha", "equals": 1.0}},
    {"expect": {"target": {"$object": "Canvas/VideoView/Safe/Screen", "$component": "VideoPlayer"}, "field": "isPrepared", "equals": true}},
    {"tap": {"at": {"$object": "Canvas/VideoView/Safe/Controls/PlayPause"}}},
    {"seconds": 1.5},
    {"expect": {"target": {"$object": "Canvas/VideoView/Safe/Screen", "$component": "VideoPlayer"}, "field": "time", "equals": 1.5, "tolerance": 0.05}},
    {"tap": {"at": {"$object": "Canvas/VideoView/Safe/Controls/Close"}}},
    {"seconds": 0.5},
    {"expect": {"target": {"$object": "Canvas/VideoView/Safe/Screen", "$component": "VideoPlayer"}, "field": "isPrepared", "equals": false}}
  ]})json");
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  // The output goes to a folder outside the tour, so the run adds no files to the tour it is
  // playing.
  auto result = promenade::testing::RunPromenade(
      {"scenario", tour.path().string(), (tour.path() / "scenarios/video.json").string(), "-o", tour.outside().string()},
      tour.outside());
  if (result.err.find("no offscreen graphics") != std::string::npos) GTEST_SKIP() << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
}

// The copy is checked by validation: the tour names it as its start scene and lists app:assets
// beside its own assets, and no problem may be reported.
TEST(StandardApp, ACopyOfItsSceneInATourWorksAsItDoes) {
  TourFolder tour("two-places");
  tour.Write("scenes/main.json",
             promenade::testing::ReadText(fs::path(PROMENADE_SOURCE_DIR) / "assets" / "app" / "scenes" / "app.json"));
  // The name has to stay "Two squares", as ExpectNoProblems looks for it in the output.
  tour.Write("tour.json", R"({"name": "Two squares", "startScene": "scenes/main.json", "assets": ["assets", "app:assets"],
                              "languages": ["FRENCH", "ENGLISH"], "look": {"accent": "#8e24aa"}})");
  ExpectNoProblems(tour.path());
}

}  // namespace
