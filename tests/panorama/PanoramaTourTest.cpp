// The panorama fixture tour played by its scenario offscreen: a POI chosen on
// the menu, its first face set after the fade, a drag, the blend slider at a
// quarter (half-way from the first set to the second, with the hotspots of
// both), and a tapped hotspot's panel. The three screenshots are compared
// with golden pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "engine/platform/Window.h"
#include "engine/render/ImageCodec.h"
#include "engine/scenario/ScenarioRunner.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/GraphicsLibraries.h"
#include "tests/support/TourFolder.h"
#include "tests/support/WorldTest.h"

namespace promenade {
namespace {

constexpr int kWidth = 640, kHeight = 480;  // the tour's reference resolution

class PanoramaTourTest : public testing::WorldTest {
 protected:
  static void SetUpTestSuite() {
    testing::OpenOffscreenWindow("Promenade panorama tests", kWidth, kHeight, window, unavailable);
  }
  static void TearDownTestSuite() { window.reset(); }

  void SetUp() override {
    if (!window) GTEST_SKIP() << "Offscreen OpenGL ES is not available here: " << unavailable;
  }

  static inline std::unique_ptr<engine::Window> window;
  static inline std::string unavailable;
};

TEST_F(PanoramaTourTest, TheVisitScenarioPassesAndItsPicturesMatch) {
  const std::filesystem::path tour = testing::TourFolder::Fixture("panorama");
  const std::filesystem::path shots = std::filesystem::path(::testing::TempDir()) / "panorama-visit";
  std::filesystem::remove_all(shots);
  std::ostringstream lines;
  engine::ScenarioRunner runner(world, *window, {.outputFolder = shots, .out = &lines});
  ASSERT_EQ(runner.Open(tour), std::nullopt);
  const engine::ScenarioResult result = runner.Run(engine::ScenarioScript::Load(tour / "scenarios/visit.json"));
  EXPECT_TRUE(result.passed()) << lines.str();

  const std::filesystem::path golden = std::filesystem::path(PROMENADE_SOURCE_DIR) / "tests/fixtures/panorama";
  for (const char* picture : {"01-dawn.png", "02-dawn-to-noon.png", "03-hotspot.png"}) {
    SCOPED_TRACE(picture);
    ASSERT_TRUE(std::filesystem::exists(shots / picture));
    EXPECT_TRUE(testing::MatchesGolden(engine::LoadImageFile(shots / picture), golden / picture));
  }
}

}  // namespace
}  // namespace promenade
