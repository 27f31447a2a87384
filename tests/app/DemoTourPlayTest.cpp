// The shipped demo tour plays through: every step of its demo passes, every
// screenshot it promises is there, and its video moves while it plays. Its pictures stay in the build
// folder (demo-output/) for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "engine/reflect/Json.h"
#include "engine/render/ImageCodec.h"
#include "tests/app/CommandRunner.h"

namespace {

namespace fs = std::filesystem;
using promenade::testing::ReadText;
using promenade::testing::RunPromenade;
using promenade::testing::ScratchFolder;

TEST(DemoTour, PlaysThroughWithEveryStepPassed) {
  const fs::path tour = fs::path(PROMENADE_SOURCE_DIR) / "tours" / "demo";
  if (!fs::exists(tour / "tour.json")) GTEST_SKIP() << "no demo tour yet: " << (tour / "tour.json").string() << " does not exist";
  const fs::path output = fs::path(PROMENADE_EXECUTABLE).parent_path().parent_path() / "demo-output";
  ScratchFolder scratch("promenade-demo-tour");
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);  // the GL driver's leftovers, as in the other runs

  auto result = RunPromenade({"demo", tour.string(), "-o", output.string()}, scratch.path());
  if (result.err.find("no offscreen graphics") != std::string::npos) GTEST_SKIP() << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.err << result.out;

  const engine::Json summary = engine::Json::parse(ReadText(output / "summary.json"));
  EXPECT_EQ(summary["passed"], true) << result.out;
  std::int64_t frames = 0;
  std::size_t screenshotSteps = 0;
  for (const auto& step : summary["steps"]) {
    EXPECT_EQ(step["passed"], true) << step.dump();
    frames += step["frames"].get<std::int64_t>();
    screenshotSteps += step.contains("screenshot");
  }
  EXPECT_EQ(summary["frames"], frames);
  ASSERT_GT(screenshotSteps, 0u) << "a demo shows what it does";
  EXPECT_EQ(summary["screenshots"].size(), screenshotSteps);
  std::map<std::string, engine::Image> video;
  for (const auto& name : summary["screenshots"]) {
    engine::Image picture = engine::LoadImageFile(output / name.get<std::string>());
    EXPECT_EQ(picture.width, summary["size"][0].get<int>()) << name;
    EXPECT_EQ(picture.height, summary["size"][1].get<int>()) << name;
    for (const char* moment : {"video-poster.png", "video-2s.png"})
      if (name.get<std::string>().ends_with(moment)) video[moment] = std::move(picture);
  }
  ASSERT_EQ(video.size(), 2u) << "the walk shows the video's first picture and its picture two seconds on";
  // The middle third of the screen, clear of the controls below.
  const engine::Image& poster = video["video-poster.png"];
  const engine::Image& later = video["video-2s.png"];
  const int first = poster.height / 3, last = 2 * poster.height / 3;
  bool moved = false;
  for (int y = first; y < last && !moved; ++y)
    moved = !std::equal(poster.Row(y), poster.Row(y) + poster.rowBytes(), later.Row(y));
  EXPECT_TRUE(moved) << "the video's picture moves while it plays";
}

}  // namespace
