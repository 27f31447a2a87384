// promenade run, headless: the start scene of a tour for a number of frames,
// its last frame written to a picture; refusals of what it cannot run.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/ImageCodec.h"
#include "tests/app/CommandRunner.h"
#include "tests/support/TourFolder.h"

namespace {

using promenade::testing::RunPromenade;
using promenade::testing::ScratchFolder;
using promenade::testing::TourFolder;

TEST(RunCommand, ShowsTheStartSceneOfATourForTheFramesAsked) {
  ScratchFolder scratch("promenade-run");
  auto picture = scratch.path() / "menu.png";
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // Under the sanitizers the GL driver's leftovers at exit come from libraries
  // unloaded by then, which the leak checker can neither name nor suppress.
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  auto result = RunPromenade({"run", TourFolder::Fixture("views").string(), "--frames", "30", "--size", "960x720", "--screenshot", picture.string()},
                             scratch.path());
  if (result.err.find("cannot open a window") != std::string::npos)
    GTEST_SKIP() << "no offscreen OpenGL ES here: " << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.err;
  engine::Image frame = engine::LoadImageFile(picture);
  EXPECT_EQ(frame.width, 960);
  EXPECT_EQ(frame.height, 720);
}

TEST(RunCommand, RefusesWhatItCannotRun) {
  ScratchFolder scratch("promenade-run-refusals");
  EXPECT_EQ(RunPromenade({"run"}, scratch.path()).exitCode, 2);
  EXPECT_EQ(RunPromenade({"run", TourFolder::Fixture("views").string(), "--frames", "none"}, scratch.path()).exitCode, 2);
  auto missing = RunPromenade({"run", (scratch.path() / "no-tour").string(), "--frames", "1"}, scratch.path());
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("holds no readable tour.json"), std::string::npos) << missing.err;
}

}  // namespace
