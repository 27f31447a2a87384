// A street-level place on the standard screens, played by its scenarios
// offscreen against the loopback fake of the service: the place's panorama
// loads with an arrow to its neighbour, a tap walks there and its own arrow
// leads back; with the service out of reach, the place says it needs the
// network.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/DefaultTour.h"
#include "engine/assets/AssetStore.h"
#include "engine/platform/Window.h"
#include "engine/scenario/ScenarioRunner.h"
#include "src/viewer/GoogleStreetViewSettings.h"
#include "tests/support/GraphicsLibraries.h"
#include "tests/support/TourFolder.h"
#include "tests/support/WorldTest.h"
#include "tests/viewer/StreetViewTest.h"

namespace promenade {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

class StreetLevelPlaceTest : public testing::WorldTest {
 protected:
  static void SetUpTestSuite() {
    testing::OpenOffscreenWindow("Promenade street-level tests", kWidth, kHeight, window, unavailable);
  }
  static void TearDownTestSuite() { window.reset(); }

  void SetUp() override {
    if (!window) GTEST_SKIP() << "Offscreen OpenGL ES is not available here: " << unavailable;
    // The tour has no scene: it runs on the standard app, as `promenade` runs it.
    engine::AssetStore::Of(world).SetStandardApp(StandardAppFolder());
    testing::UseStreetViewFake(world, fake);
    testing::AddTwoNeighbours(fake);
  }

  // Plays the scenario of the fixture tour; its screenshots go to a folder of their own.
  void Play(const std::string& scenario) {
    const std::filesystem::path tour = testing::TourFolder::Fixture("street-level");
    shots = std::filesystem::path(::testing::TempDir()) / ("street-level-" + scenario);
    std::filesystem::remove_all(shots);
    std::ostringstream lines;
    engine::ScenarioRunner runner(world, *window, {.outputFolder = shots, .out = &lines});
    ASSERT_EQ(runner.Open(tour), std::nullopt);
    const engine::ScenarioResult result = runner.Run(engine::ScenarioScript::Load(tour / "scenarios" / (scenario + ".json")));
    EXPECT_TRUE(result.passed()) << lines.str();
  }

  static inline std::unique_ptr<engine::Window> window;
  static inline std::string unavailable;
  testing::StreetViewFake fake;
  std::filesystem::path shots;
};

TEST_F(StreetLevelPlaceTest, TheScenarioWalksFromThePlacesPanoramaToItsNeighbourAndSeesItsArrowBack) {
  Play("walk");
  EXPECT_TRUE(std::filesystem::exists(shots / "02-place-du-marche.png"));
}

TEST_F(StreetLevelPlaceTest, OutOfReachOfTheServiceThePlaceSaysItNeedsTheNetwork) {
  // Nothing listens on port 1: every request fails at once, as offline.
  tavrel::GoogleStreetViewSettings& settings = tavrel::GoogleStreetViewSettings::Of(world);
  settings.apiHost = settings.userContentMetaHost = settings.tileHost = settings.userContentTileHost = "http://127.0.0.1:1";
  Play("offline");
  EXPECT_TRUE(std::filesystem::exists(shots / "01-needs-the-network.png"));
}

}  // namespace
}  // namespace promenade
