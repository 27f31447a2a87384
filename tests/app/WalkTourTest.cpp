// The walk fixture tour, played as a visitor walks it: a recorded track
// replayed forty times as fast passes three POIs, and the map shows the
// layers and markers while each POI's notification comes in turn.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/ImageCodec.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/ScenarioTourTest.h"

namespace promenade::testing {
namespace {

const std::filesystem::path kSource = PROMENADE_SOURCE_DIR;

class WalkTourTest : public ScenarioTourTest {
 protected:
  void SetUp() override { OpenTour(kSource / "tests/fixtures/tours/walk"); }

  ::testing::AssertionResult ShotMatches(const char* name) const {
    return MatchesGolden(engine::LoadImageFile(output.path() / name), kSource / "tests/fixtures/map" / name);
  }
};

TEST_F(WalkTourTest, EachPoisNotificationOpensInTurnAsTheReplayedTrackPassesIt) {
  const engine::ScenarioResult result = runner->Run(engine::ScenarioScript::Load(kSource / "tests/fixtures/tours/walk/scenarios/walk.json"));
  EXPECT_TRUE(result.passed()) << out.str();
  EXPECT_TRUE(ShotMatches("walk-map.png"));
  EXPECT_TRUE(ShotMatches("walk-notification.png"));
}

}  // namespace
}  // namespace promenade::testing
