// The demo tour shipped with the app opens without a single problem, and its
// last place's puzzle, which the demo walk does not reach, plays through.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/ValidateCommand.h"
#include "tests/app/CommandRunner.h"

namespace {

namespace fs = std::filesystem;

const fs::path kTour = fs::path(PROMENADE_SOURCE_DIR) / "tours" / "demo";

TEST(DemoTour, ValidatesWithoutProblems) {
  std::ostringstream out, err;
  int status = promenade::RunValidate(kTour, out, err);
  EXPECT_EQ(status, 0) << out.str() << err.str();
  EXPECT_THAT(out.str(), ::testing::MatchesRegex("tour \"[^\"]+\": [^\n]*: no problems\n"));
}

TEST(DemoTour, AChildPlaysTheBridgePuzzleAndOpensTheWholeWalk) {
  promenade::testing::ScratchFolder scratch("promenade-demo-puzzle");
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);  // the GL driver's leftovers, as in the other runs
  auto result = promenade::testing::RunPromenade(
      {"scenario", kTour.string(), (kTour / "scenarios" / "puzzle.json").string(), "-o", scratch.path().string()},
      scratch.path());
  if (result.err.find("no offscreen graphics") != std::string::npos) GTEST_SKIP() << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_TRUE(fs::exists(scratch.path() / "03-walk-finished.png"));
}

}  // namespace
