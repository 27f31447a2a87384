// A frosted cover (the shader "Tavrel/Transitions/ImageBlur") over a sharp
// white-to-black edge, drawn into an offscreen window.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIRenderer.h"
#include "tests/support/GraphicsLibraries.h"
#include "tests/support/UITest.h"

namespace {

using engine::Color;

constexpr int kWidth = 320, kHeight = 160;
constexpr int kEdge = kWidth / 2;

// One window serves the whole suite, while each test builds its own renderers and scene in SetUp.
// The static window therefore outlives the renderers drawing into it.
class BackdropBlurTest : public promenade::testing::UITest {
 protected:
  static void SetUpTestSuite() {
    promenade::testing::OpenOffscreenWindow("Promenade blur tests", kWidth, kHeight, window, unavailable);
  }
  static void TearDownTestSuite() { window.reset(); }

  void SetUp() override {
    // A skip here leaves both renderers null; TearDown still runs after it, and resetting an empty
    // unique_ptr does nothing.
    if (!window) GTEST_SKIP() << "Offscreen OpenGL ES is not available here: " << unavailable;
    renderer = std::make_unique<engine::Renderer>(world, *window);
    ui = std::make_unique<engine::ui::UIRenderer>(world, *renderer);
    world.CreateGameObject("Camera").AddComponent<engine::Camera>().SetBackgroundColor(Color::black());
    // Centred at x 80 and 160 wide, it covers columns 0 to 159; from column 160 on the camera's
    // black shows.
    Graphic("White", {kEdge / 2.0f, kHeight / 2.0f}, {kEdge, kHeight}).SetColor(Color::white());
    cover = &Stretched("Cover", *canvasRect).gameObject().AddComponent<engine::ui::Image>();
    material = &world.Own(std::make_unique<engine::Material>(engine::Shader::Find("Tavrel/Transitions/ImageBlur")));
    cover->material = material;
  }
  void TearDown() override {
    // The UI renderer was built on the other renderer, so it is destroyed first.
    ui.reset();
    renderer.reset();
  }
  // The red channel along the middle row.
  float At(int x) {
    // Each reading draws a new frame, so a radius set just before it already counts.
    renderer->DrawFrame();
    return renderer->ReadPixel(x, kHeight / 2).r;
  }

  static inline std::unique_ptr<engine::Window> window;
  static inline std::string unavailable;
  std::unique_ptr<engine::Renderer> renderer;
  std::unique_ptr<engine::ui::UIRenderer> ui;
  engine::ui::Image* cover = nullptr;
  engine::Material* material = nullptr;
};

TEST_F(BackdropBlurTest, WithoutARadiusTheCoverLeavesThePictureSharp) {
  material->SetFloat("_Radius", 0);
  EXPECT_NEAR(At(kEdge - 1), 1, 0.01);
  EXPECT_NEAR(At(kEdge), 0, 0.01);
}

TEST_F(BackdropBlurTest, TheEdgeSpreadsOverAboutTheRadiusAndFarAwayTheColoursStay) {
  const struct {
    float radius;
    int within;  // pixels from the edge still clearly grey
  } cases[] = {{6, 2}, {20, 6}, {40, 12}};
  for (const auto& c : cases) {
    material->SetFloat("_Radius", c.radius);
    // The bounds mirror each other about 0.5: each side must take on some of the other, but stay
    // nearer its own colour.
    const float left = At(kEdge - c.within), right = At(kEdge + c.within);
    EXPECT_GT(left, 0.55) << "radius " << c.radius;
    EXPECT_LT(left, 0.97) << "radius " << c.radius;
    EXPECT_GT(right, 0.03) << "radius " << c.radius;
    EXPECT_LT(right, 0.45) << "radius " << c.radius;
    EXPECT_NEAR(At(kEdge - 1) + At(kEdge), 1, 0.15) << "an edge blurred evenly both ways, radius " << c.radius;
    // Radii 6, 20 and 40 give 17, 38 and 68 pixels: far enough out for the plain colours, yet well
    // inside the 160 columns on either side.
    const int far = static_cast<int>(c.radius * 1.5f) + 8;
    EXPECT_NEAR(At(kEdge - far), 1, 0.05) << "radius " << c.radius;
    EXPECT_NEAR(At(kEdge + far), 0, 0.05) << "radius " << c.radius;
  }
}

TEST_F(BackdropBlurTest, TheCoverIsTintedByItsColour) {
  material->SetFloat("_Radius", 10);
  cover->SetColor({1, 0.5f, 0, 1});
  renderer->DrawFrame();
  // Column 20 lies 140 pixels from the edge, far outside the radius of 10, so the picture behind
  // is plain white and the reading is the tint itself.
  const Color far = renderer->ReadPixel(20, kHeight / 2);
  EXPECT_NEAR(far.r, 1, 0.02);
  EXPECT_NEAR(far.g, 0.5, 0.02);
  EXPECT_NEAR(far.b, 0, 0.02);
}

}  // namespace
