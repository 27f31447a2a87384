// The fixture tour tests/fixtures/tours/phone played at a phone's size: a
// canvas in device-independent units, a background to the edges, a header
// and a footer kept in the safe area, a long title cut with an ellipsis.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "engine/platform/Window.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Screen.h"
#include "engine/scenario/ScenarioRunner.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/GraphicsLibraries.h"
#include "tests/support/TempDir.h"
#include "tests/support/TourFolder.h"

namespace promenade::testing {
namespace {

class PhoneScreenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { OpenOffscreenWindow("Promenade phone tests", 1280, 720, window, unavailable); }
  static void TearDownTestSuite() { window.reset(); }

  void SetUp() override {
    if (!window) GTEST_SKIP() << "Offscreen OpenGL ES is not available here: " << unavailable;
    runner = std::make_unique<engine::ScenarioRunner>(world, *window,
                                                      engine::ScenarioOptions{.outputFolder = output.path(), .out = &out});
    auto problem = runner->Open(TourFolder::Fixture("phone"));
    ASSERT_FALSE(problem) << *problem;
  }
  void TearDown() override {
    if (window) window->Resize(1280, 720);
  }

  engine::Image Picture(const std::string& name) const { return engine::LoadImageFile(output.path() / name); }
  // A pixel's colour as 0xRRGGBB, y from the top, as a viewer of the picture counts.
  static unsigned PixelFromTop(const engine::Image& picture, int x, int y) {
    const std::uint8_t* p = &picture.pixels[(static_cast<std::size_t>(picture.height - 1 - y) * picture.width + x) * picture.channels];
    return (p[0] << 16) | (p[1] << 8) | p[2];
  }

  static inline std::unique_ptr<engine::Window> window;
  static inline std::string unavailable;
  TempDir output;
  std::ostringstream out;
  engine::World world;
  std::unique_ptr<engine::ScenarioRunner> runner;
};

constexpr unsigned kBackground = 0x203040, kHeader = 0xe0a030, kFooter = 0x30a060;

TEST_F(PhoneScreenTest, TheNotchAndTheGestureBarAreKeptClearAtAPhonesSizeAndWhenTurned) {
  const auto script = engine::ScenarioScript::Load(TourFolder::Fixture("phone") / "scenarios/phone.json");
  const engine::ScenarioResult result = runner->Run(script);
  ASSERT_TRUE(result.passed()) << out.str();

  const engine::Image portrait = Picture("portrait.png");
  ASSERT_EQ(portrait.width, 1082);
  ASSERT_EQ(portrait.height, 2402);
  // 24 units of notch at the top, then 56 of header; 16 units of gesture bar at the bottom, 48 of footer above it.
  const int middle = portrait.width / 2;
  EXPECT_EQ(PixelFromTop(portrait, middle, 24 * 2.625 - 4), kBackground);
  EXPECT_EQ(PixelFromTop(portrait, 8, 24 * 2.625 + 4), kHeader);
  EXPECT_EQ(PixelFromTop(portrait, 8, (24 + 56) * 2.625 - 4), kHeader);
  EXPECT_EQ(PixelFromTop(portrait, middle, (24 + 56) * 2.625 + 4), kBackground);
  EXPECT_EQ(PixelFromTop(portrait, middle, 2402 - 16 * 2.625 + 4), kBackground);
  EXPECT_EQ(PixelFromTop(portrait, middle, 2402 - 16 * 2.625 - 4), kFooter);
  EXPECT_TRUE(MatchesGolden(portrait, std::filesystem::path(PROMENADE_SOURCE_DIR) / "tests/fixtures/ui/phone-portrait.png"));

  const engine::Image landscape = Picture("landscape.png");
  ASSERT_EQ(landscape.width, 2402);
  ASSERT_EQ(landscape.height, 1082);
  // Turned: the notch at the right, the gesture bar at the left.
  EXPECT_EQ(PixelFromTop(landscape, 2402 - 24 * 2.625 + 4, 8), kBackground);
  EXPECT_EQ(PixelFromTop(landscape, 2402 - 24 * 2.625 - 4, 8), kHeader);
  EXPECT_EQ(PixelFromTop(landscape, 16 * 2.625 - 4, 8), kBackground);
  EXPECT_EQ(PixelFromTop(landscape, 16 * 2.625 + 4, 8), kHeader);
}

TEST_F(PhoneScreenTest, TheLongTitleWrapsAndEndsInAnEllipsisInsideTheHeader) {
  runner->Run(engine::ScenarioScript::Parse(engine::Json::parse(R"({"steps": [{"screen": {"size": [412, 915], "dpr": 2.625}}]})")));
  auto& title = *world.Find("Canvas/Safe/Header/Title")->GetComponent<engine::ui::Text>();
  const auto& layout = title.layout();
  EXPECT_EQ(layout.lines.size(), 2u);
  const auto ellipsis = title.font().Shape("\u2026", 20).front().glyph;
  EXPECT_EQ(layout.glyphs.back().glyph, ellipsis);
  for (const auto& line : layout.lines) EXPECT_LE(line.width, title.rectTransform()->rect().width + 1e-3);
}

}  // namespace
}  // namespace promenade::testing
