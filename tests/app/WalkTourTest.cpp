// The walk fixture tour, played as a visitor walks it: a recorded track
// replayed forty times as fast passes three POIs, and the map shows the
// layers and markers while each POI's notification comes in turn.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "engine/platform/Window.h"
#include "engine/render/ImageCodec.h"
#include "engine/scenario/ScenarioRunner.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/GraphicsLibraries.h"
#include "tests/support/TempDir.h"

namespace promenade::testing {
namespace {

const std::filesystem::path kSource = PROMENADE_SOURCE_DIR;

class WalkTourTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { OpenOffscreenWindow("Promenade walk tests", 1280, 720, window, unavailable); }
  static void TearDownTestSuite() { window.reset(); }

  void SetUp() override {
    if (!window) GTEST_SKIP() << "Offscreen OpenGL ES is not available here: " << unavailable;
    runner = std::make_unique<engine::ScenarioRunner>(world, *window,
                                                      engine::ScenarioOptions{.outputFolder = output.path(), .out = &out});
    auto problem = runner->Open(kSource / "tests/fixtures/tours/walk");
    ASSERT_FALSE(problem) << *problem;
  }

  ::testing::AssertionResult ShotMatches(const char* name) const {
    return MatchesGolden(engine::LoadImageFile(output.path() / name), kSource / "tests/fixtures/map" / name);
  }

  static inline std::unique_ptr<engine::Window> window;
  static inline std::string unavailable;
  TempDir output;
  std::ostringstream out;
  engine::World world;
  std::unique_ptr<engine::ScenarioRunner> runner;
};

TEST_F(WalkTourTest, EachPoisNotificationOpensInTurnAsTheReplayedTrackPassesIt) {
  const engine::ScenarioResult result = runner->Run(engine::ScenarioScript::Load(kSource / "tests/fixtures/tours/walk/scenarios/walk.json"));
  EXPECT_TRUE(result.passed()) << out.str();
  EXPECT_TRUE(ShotMatches("walk-map.png"));
  EXPECT_TRUE(ShotMatches("walk-notification.png"));
}

}  // namespace
}  // namespace promenade::testing
