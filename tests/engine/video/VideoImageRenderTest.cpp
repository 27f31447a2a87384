// A video image drawn into an offscreen window: the player's YUV planes come
// out in their colours (red, then blue once sought), as large as fits in
// the video's proportions, with the rest of the rectangle left undrawn.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "engine/audio/AudioSettings.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIRenderer.h"
#include "engine/video/VideoImage.h"
#include "engine/video/VideoPlayer.h"
#include "engine/video/VideoSettings.h"
#include "tests/support/GraphicsLibraries.h"
#include "tests/support/UITest.h"

namespace {

using engine::Color;

constexpr int kWidth = 320, kHeight = 160;
const Color kBackground{0.2f, 0.25f, 0.3f, 1};

class VideoImageRenderTest : public promenade::testing::UITest {
 protected:
  static void SetUpTestSuite() {
    promenade::testing::OpenOffscreenWindow("Promenade video tests", kWidth, kHeight, window, unavailable);
  }
  static void TearDownTestSuite() { window.reset(); }

  void SetUp() override {
    if (!window) GTEST_SKIP() << "Offscreen OpenGL ES is not available here: " << unavailable;
    world.State<engine::AudioSettings>().output = engine::AudioOutput::Silent;
    world.State<engine::VideoSettings>().exactFrames = true;
    renderer = std::make_unique<engine::Renderer>(world, *window);
    ui = std::make_unique<engine::ui::UIRenderer>(world, *renderer);
    world.CreateGameObject("Camera").AddComponent<engine::Camera>().SetBackgroundColor(kBackground);
  }
  void TearDown() override {
    ui.reset();
    renderer.reset();
  }

  Color At(int x, int y) {
    renderer->DrawFrame();
    return renderer->ReadPixel(x, y);
  }

  static inline std::unique_ptr<engine::Window> window;
  static inline std::string unavailable;
  std::unique_ptr<engine::Renderer> renderer;
  std::unique_ptr<engine::ui::UIRenderer> ui;
};

// Within a few steps of the pure colour: H.264 keeps colours to about 1%.
MATCHER_P(IsNear, expected, "") {
  *result_listener << "is (" << arg.r << ", " << arg.g << ", " << arg.b << ")";
  return std::abs(arg.r - expected.r) < 0.06f && std::abs(arg.g - expected.g) < 0.06f && std::abs(arg.b - expected.b) < 0.06f;
}

TEST_F(VideoImageRenderTest, ThePlanesShowInTheirColoursInTheVideosProportions) {
  auto& clip = world.Own(std::make_unique<engine::VideoClip>());
  const auto file = std::filesystem::path(PROMENADE_SOURCE_DIR) / "tests/fixtures/video/redblue.mp4";
  clip.SetSource("redblue.mp4", file);
  // A 160 x 160 square: the 16:9 picture is 160 x 90 in its middle.
  auto& screen = Rect("Screen", {160, 80}, {160, 160}).gameObject();
  auto& player = screen.AddComponent<engine::VideoPlayer>();
  auto& image = screen.AddComponent<engine::VideoImage>();
  image.player = &player;
  EXPECT_THAT(At(160, 80), IsNear(kBackground)) << "nothing before a clip";

  player.SetClip(&clip);
  Step();
  EXPECT_THAT(At(160, 80), IsNear(Color::red())) << "the poster";
  EXPECT_THAT(At(90, 80), IsNear(Color::red()));
  EXPECT_THAT(At(160, 40), IsNear(Color::red()));
  EXPECT_THAT(At(160, 30), IsNear(kBackground)) << "below the picture's band";
  EXPECT_THAT(At(160, 130), IsNear(kBackground)) << "above it";
  player.Seek(1.5f);
  Step();
  EXPECT_THAT(At(160, 80), IsNear(Color::blue()));
}

}  // namespace
