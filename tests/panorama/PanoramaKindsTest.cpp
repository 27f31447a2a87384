// The panorama-kinds fixture tour: one scene as six cube faces, a cubemap of
// the same faces, a horizontal cross, an equirectangular and a cylindrical
// picture, each shown by the panorama display through the renderer of its
// kind. Its scenario takes every kind's screenshots at pan 0, 90 and 180 and
// tilt -60, 0 and 60 (the cylinder at tilt 0 only); every kind must show what
// the six faces show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "engine/platform/Window.h"
#include "engine/render/ImageCodec.h"
#include "engine/scenario/ScenarioRunner.h"
#include "tests/support/GraphicsLibraries.h"
#include "tests/support/TourFolder.h"
#include "tests/support/WorldTest.h"

namespace promenade {
namespace {

constexpr int kWidth = 160, kHeight = 120;

// How far two screenshots are apart: the share of pixels (within the rows
// compared) whose worst channel differs by more than 48 steps.
double OffShare(const engine::Image& a, const engine::Image& b, int firstRow, int lastRow) {
  std::size_t off = 0, compared = 0;
  for (int y = firstRow; y <= lastRow; ++y)
    for (int x = 0; x < a.width; ++x, ++compared) {
      int worst = 0;
      for (int c = 0; c < 3; ++c)
        worst = std::max(worst, std::abs(a.Row(y)[x * a.channels + c] - b.Row(y)[x * b.channels + c]));
      off += worst > 48;
    }
  return static_cast<double>(off) / compared;
}

class PanoramaKindsTest : public testing::WorldTest {
 protected:
  static void SetUpTestSuite() {
    testing::OpenOffscreenWindow("Promenade panorama kinds tests", kWidth, kHeight, window, unavailable);
  }
  static void TearDownTestSuite() { window.reset(); }

  void SetUp() override {
    if (!window) GTEST_SKIP() << "Offscreen OpenGL ES is not available here: " << unavailable;
  }

  static inline std::unique_ptr<engine::Window> window;
  static inline std::string unavailable;
};

TEST_F(PanoramaKindsTest, EveryKindShowsTheSameViewAsTheSixFaces) {
  const std::filesystem::path tour = testing::TourFolder::Fixture("kinds");
  const std::filesystem::path shots = std::filesystem::path(::testing::TempDir()) / "panorama-kinds";
  std::filesystem::remove_all(shots);
  std::ostringstream lines;
  engine::ScenarioRunner runner(world, *window, {.outputFolder = shots, .out = &lines});
  ASSERT_EQ(runner.Open(tour), std::nullopt);
  const engine::ScenarioResult result = runner.Run(engine::ScenarioScript::Load(tour / "scenarios/views.json"));
  ASSERT_TRUE(result.passed()) << lines.str();

  for (int pan : {0, 90, 180})
    for (int tilt : {-60, 0, 60})
      for (const char* kind : {"cubemap", "cross", "sphere", "cylinder"}) {
        // The open cylinder covers 26.6 degrees above and below the horizon:
        // the middle rows of a level view.
        const bool cylinder = std::string(kind) == "cylinder";
        if (cylinder && tilt != 0) continue;
        const std::string view = "-pan" + std::to_string(pan) + "-tilt" + std::to_string(tilt) + ".png";
        SCOPED_TRACE(kind + view);
        const engine::Image faces = engine::LoadImageFile(shots / ("cube" + view));
        const engine::Image other = engine::LoadImageFile(shots / (kind + view));
        const int firstRow = cylinder ? kHeight / 4 : 0, lastRow = cylinder ? kHeight * 3 / 4 : kHeight - 1;
        EXPECT_LT(OffShare(faces, other, firstRow, lastRow), 0.03);
      }
}

}  // namespace
}  // namespace promenade
