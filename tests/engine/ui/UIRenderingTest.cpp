// Canvases drawn over the cameras into an offscreen window: colours, sprites,
// fading groups, radial fills, masks, accented text and a video's picture,
// checked by pixel and against a golden picture.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "engine/audio/AudioSettings.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"
#include "engine/video/VideoImage.h"
#include "engine/video/VideoPlayer.h"
#include "engine/video/VideoSettings.h"
#include "tests/support/ColorMatcher.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/GraphicsLibraries.h"
#include "tests/support/RenderTest.h"
#include "tests/support/UITest.h"

namespace {

using engine::Color;
using engine::Vector2;
using promenade::testing::LooksLike;
using promenade::testing::MatchesGolden;

// The canvas matches the window pixel for pixel, with the origin at the lower left, so positions
// given to Rect and Graphic can be used directly as pixel coordinates under the canvas.
constexpr int kWidth = 320, kHeight = 160;
const Color kBackground{0.2f, 0.25f, 0.3f, 1};
const Color kPanel{0.95f, 0.93f, 0.88f, 1};
const Color kInk{0.1f, 0.1f, 0.15f, 1};

// The window is opened once and shared by the suite, while the world, the renderers, the camera
// and the panel are made afresh for each test, so nothing drawn by one test is left in the
// hierarchy of the next.
class UIRenderingTest : public promenade::testing::UITest {
 protected:
  static void SetUpTestSuite() {
    // On failure the window stays null and the reason is kept for the skip message.
    promenade::testing::OpenOffscreenWindow("Promenade UI tests", kWidth, kHeight, window, unavailable);
  }
  static void TearDownTestSuite() { window.reset(); }

  void SetUp() override {
    // Skipping returns from SetUp and leaves out the test body, but TearDown still runs, with both
    // pointers null.
    if (!window) GTEST_SKIP() << "Offscreen OpenGL ES is not available here: " << unavailable;
    renderer = std::make_unique<engine::Renderer>(world, *window);
    // Made after the renderer, which it is given by reference.
    ui = std::make_unique<engine::ui::UIRenderer>(world, *renderer);
    auto& eye = world.CreateGameObject("Camera");
    eye.AddComponent<engine::Camera>().SetBackgroundColor(kBackground);
    // Covers x 10 to 310 and y 10 to 150, leaving a border of camera background 10 pixels wide. It
    // comes first in the hierarchy, so graphics added by the tests are drawn over it.
    Graphic("Panel", {160, 80}, {300, 140}).SetColor(kPanel);
  }
  void TearDown() override {
    // Reverse order of SetUp: the UI renderer goes while the renderer it was given still exists.
    ui.reset();
    renderer.reset();
  }

  // Draws a new frame on every call, so a change made just before is always in the pixel read.
  Color At(int x, int y) {
    renderer->DrawFrame();
    return renderer->ReadPixel(x, y);
  }
  engine::ui::Text& Label(const std::string& text, Vector2 centre, Vector2 size, int fontSize) {
    auto& label = Rect("Label", centre, size).gameObject().AddComponent<engine::ui::Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetColor(kInk);
    return label;
  }
  // A 2 x 2 picture: red and yellow on the bottom row, blue and white above.
  engine::Sprite& Checker() {
    engine::Image pixels(2, 2, 4);
    // Four bytes to a pixel, the bottom row first.
    const std::uint8_t rgba[16] = {255, 0, 0, 255, 255, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    std::copy(std::begin(rgba), std::end(rgba), pixels.pixels.begin());
    // Owned by the world, so the reference stays good after this function returns.
    auto& sprite = world.Own(std::make_unique<engine::Sprite>(std::move(pixels)));
    // Without blending between neighbours, each of the four pixels becomes a solid quarter that
    // can be probed anywhere.
    sprite.texture()->SetFilterMode(engine::FilterMode::Point);
    return sprite;
  }

  static inline std::unique_ptr<engine::Window> window;
  static inline std::string unavailable;
  std::unique_ptr<engine::Renderer> renderer;
  std::unique_ptr<engine::ui::UIRenderer> ui;
};

TEST_F(UIRenderingTest, OverlayCanvasesAreDrawnOverTheCamerasInHierarchyOrder) {
  EXPECT_THAT(At(2, 2), LooksLike(kBackground)) << "the camera's picture shows round the panel";
  EXPECT_THAT(At(160, 80), LooksLike(kPanel));
  Graphic("Later", {160, 80}, {20, 20}).SetColor(Color::red());
  EXPECT_THAT(At(160, 80), LooksLike(Color::red()));
}

TEST_F(UIRenderingTest, SpritesColoursAndFadingGroupsMakeTheDrawnColour) {
  // Covers x 40 to 80 and y 60 to 100, so each quarter is 20 pixels square and the probes hit
  // their centres.
  auto& picture = Graphic("Picture", {60, 80}, {40, 40});
  picture.sprite = &Checker();
  EXPECT_THAT(At(50, 70), LooksLike(Color::red()));
  EXPECT_THAT(At(70, 70), LooksLike(Color{1, 1, 0, 1}));
  EXPECT_THAT(At(50, 90), LooksLike(Color::blue()));
  picture.SetColor({1, 1, 1, 0.5f});
  auto& group = picture.gameObject().AddComponent<engine::ui::CanvasGroup>();
  group.SetAlpha(0.5f);  // a quarter of the white square over the panel
  // The graphic's alpha and the group's multiply: 0.5 × 0.5 = 0.25. For the red channel over the
  // panel that is 0.95 + 0.25 × (1 - 0.95) = 0.9625.
  EXPECT_THAT(At(70, 90), LooksLike(Color::Lerp(kPanel, Color::white(), 0.25f)));
  group.SetAlpha(0);
  EXPECT_THAT(At(70, 90), LooksLike(kPanel));
}

// Plain rectangles and labels all draw from the glyph atlas, so a run of them
// is one draw, each in its own colour; a picture of its own breaks the run.
TEST_F(UIRenderingTest, NeighboursSharingATextureAreOneDrawEachInItsColour) {
  Graphic("Red", {40, 40}, {20, 20}).SetColor(Color::red());
  Graphic("Green", {80, 40}, {20, 20}).SetColor(Color::green());
  Label("Ab", {160, 120}, {60, 30}, 20);
  Graphic("Picture", {220, 40}, {20, 20}).sprite = &Checker();
  // Although it could share the atlas with the first squares, it has to be drawn after the picture
  // to keep the hierarchy order, which costs a draw of its own.
  Graphic("Blue", {260, 40}, {20, 20}).SetColor(Color::blue());
  EXPECT_THAT(At(40, 40), LooksLike(Color::red()));
  EXPECT_THAT(At(80, 40), LooksLike(Color::green()));
  EXPECT_THAT(At(260, 40), LooksLike(Color::blue()));
  EXPECT_THAT(At(215, 35), LooksLike(Color::red())) << "the picture's lower left";
  // Four frames have been drawn by now, so the count must be that of the last frame alone.
  EXPECT_EQ(renderer->drawCalls(), 3) << "the panel, the squares and the label; the picture; the last square";
}

TEST_F(UIRenderingTest, ARadialFillLeavesOutWhatIsNotYetFilled) {
  // Centred at (160, 80); the probes lie 15 pixels from the centre both ways, one in each quarter.
  auto& ring = Graphic("Ring", {160, 80}, {60, 60});
  ring.SetColor(Color::green());
  ring.type = engine::ui::Image::Type::Filled;
  ring.fillOrigin = 2;  // from the top, clockwise
  // Three quarters are 270 degrees clockwise from the top: upper right, lower right and lower
  // left.
  ring.SetFillAmount(0.75f);
  EXPECT_THAT(At(175, 95), LooksLike(Color::green())) << "upper right, filled first";
  EXPECT_THAT(At(175, 65), LooksLike(Color::green()));
  EXPECT_THAT(At(145, 65), LooksLike(Color::green()));
  EXPECT_THAT(At(145, 95), LooksLike(kPanel)) << "upper left, the quarter still to come";
  // A tenth is 36 degrees, while the lower right quarter only begins at 90.
  ring.SetFillAmount(0.1f);
  EXPECT_THAT(At(175, 65), LooksLike(kPanel));
}

TEST_F(UIRenderingTest, NestedMasksCutTheirChildrenAtTheEdgesTheyShare) {
  // The outer mask covers x 100-220, y 50-110 of the screen; the inner one,
  // inside it, x 160-240, y 30-130: they leave x 160-220, y 50-110 open.
  auto& outer = Rect("Outer", {160, 80}, {120, 60});
  outer.gameObject().AddComponent<engine::ui::RectMask2D>();
  // Placed from the outer rectangle's lower left corner at (100, 50), so its centre is (200, 80)
  // on the screen.
  auto& inner = Rect("Inner", {100, 30}, {80, 100}, &outer);
  inner.gameObject().AddComponent<engine::ui::RectMask2D>();
  // On the screen the strips are centred at y 50, 105 and 160, each 56 high: 22 to 78, 77 to 133
  // and 132 to 188. They overlap by a pixel, so no gap can be mistaken for a cut.
  for (float y : {20.0f, 75.0f, 130.0f})  // strips that together run past every edge
    Graphic("Strip", {0, y}, {400, 56}, &inner).SetColor(Color::red());
  Graphic("After", {20, 80}, {20, 20}).SetColor(Color::green());

  // Probes sit on both sides of an edge: a box from 160 to 220 includes column 160 and leaves out
  // column 220.
  const struct {
    int x, y;
    bool shown;
    const char* where;
  } points[] = {
      {190, 80, true, "inside both"},      {160, 80, true, "the first column inside"},
      {159, 80, false, "left of the inner"}, {219, 80, true, "the last column inside"},
      {220, 80, false, "right of the outer"}, {190, 50, true, "the first row inside"},
      {190, 49, false, "below the outer"},    {190, 110, false, "above the outer"},
      {130, 80, false, "in the outer only"},  {230, 120, false, "in the inner only"},
  };
  // One frame serves all the points, which are read directly instead of through At.
  renderer->DrawFrame();
  for (const auto& point : points)
    EXPECT_THAT(renderer->ReadPixel(point.x, point.y), LooksLike(point.shown ? Color::red() : kPanel)) << point.where;
  EXPECT_THAT(At(20, 80), LooksLike(Color::green())) << "a graphic after the masks is not cut";
  // One change sets the box before the strips and one lifts it for the graphic that follows.
  EXPECT_EQ(ui->clipChanges(), 2) << "the strips share one box, and the graphic after them none";

  // Only the outer box is left, x 100 to 220. The strips start far to the left at x -40, so 130
  // now shows red and 90 is still cut.
  inner.gameObject().GetComponent<engine::ui::RectMask2D>()->SetEnabled(false);
  EXPECT_THAT(At(130, 80), LooksLike(Color::red())) << "a mask switched off cuts nothing";
  EXPECT_THAT(At(90, 80), LooksLike(kPanel)) << "while the one above still does";
}

TEST_F(UIRenderingTest, AccentedTextLooksLikeItsGoldenPicture) {
  Label("Château de Fontainebleau", {160, 130}, {280, 30}, 20);
  auto& body = Label("Straße, Niño, Città, Œuvre : ça, où, déjà, Ärger, Öl, über, señor, perché.", {160, 70},
                     {280, 80}, 15);
  body.alignment = engine::ui::TextAnchor::MiddleCenter;
  renderer->DrawFrame();
  // The whole window is compared, so a change to the panel or the background shows up here as well
  // as one to the letters.
  engine::Image picture = renderer->ReadPixels(0, 0, kWidth, kHeight);
  EXPECT_TRUE(MatchesGolden(picture, std::filesystem::path(PROMENADE_SOURCE_DIR) / "tests/fixtures/ui/accented-text.png"));
}

// Within a few steps of the pure colour: H.264 keeps colours to about 1%.
MATCHER_P(IsNear, expected, "") {
  *result_listener << "is (" << arg.r << ", " << arg.g << ", " << arg.b << ")";
  // 0.06 is about 15 steps of 255 in each channel; alpha is not compared.
  return std::abs(arg.r - expected.r) < 0.06f && std::abs(arg.g - expected.g) < 0.06f && std::abs(arg.b - expected.b) < 0.06f;
}

TEST_F(UIRenderingTest, AVideoImageShowsThePlayersPlanesInTheirColoursInTheVideosProportions) {
  // Both settings are in place before the player gets its clip.
  world.State<engine::AudioSettings>().output = engine::AudioOutput::Silent;
  world.State<engine::VideoSettings>().exactFrames = true;
  auto& clip = world.Own(std::make_unique<engine::VideoClip>());
  clip.SetSource("redblue.mp4", std::filesystem::path(PROMENADE_SOURCE_DIR) / "tests/fixtures/video/redblue.mp4");
  // A 160 x 160 square on the panel: the 16:9 picture is 160 x 90 in its middle.
  auto& screen = Rect("Screen", {160, 80}, {160, 160}).gameObject();
  auto& player = screen.AddComponent<engine::VideoPlayer>();
  screen.AddComponent<engine::VideoImage>().player = &player;
  EXPECT_THAT(At(160, 80), IsNear(kPanel)) << "nothing before a clip";

  player.SetClip(&clip);
  // The player needs a step of the world to bring its picture up to date; drawing alone does not
  // advance it.
  Step();
  EXPECT_THAT(At(160, 80), IsNear(Color::red())) << "the poster";
  // 160 × 9 / 16 = 90, so the picture fills y 35 to 125 across x 80 to 240. The probes at y 40 and
  // 30 lie either side of its lower edge.
  EXPECT_THAT(At(90, 80), IsNear(Color::red()));
  EXPECT_THAT(At(160, 40), IsNear(Color::red()));
  EXPECT_THAT(At(160, 30), IsNear(kPanel)) << "below the picture's band";
  EXPECT_THAT(At(160, 130), IsNear(kPanel)) << "above it";
  // The clip turns from red to blue after one second, so 1.5 is well inside the blue part.
  player.Seek(1.5f);
  Step();
  EXPECT_THAT(At(160, 80), IsNear(Color::blue()));
}

}  // namespace
