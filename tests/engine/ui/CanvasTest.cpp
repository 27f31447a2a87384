/*
 * Drives the fixture's canvas, and further canvases made in the tests, through changes of screen
 * size, pixel ratio and hierarchy, and checks what follows from them. A scaler turns the screen
 * into a scale factor, the canvas rectangle becomes the screen divided by that factor, and world
 * positions on an overlay canvas come out as units times the factor. Some tests call LayOut before
 * reading; others read without it, because a screen change or the enabling of a canvas has to take
 * effect by itself. The rest cover fading groups, the drawing order of root canvases and the
 * choice of camera.
 */
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "tests/support/UITest.h"

namespace {

using engine::ui::CanvasGroup;
using engine::ui::CanvasScaler;
using engine::Vector2;

class CanvasTest : public promenade::testing::UITest {};

// The scale is in screen pixels per canvas unit; match runs from 0, width alone, to 1, height
// alone.
struct ScalerCase {
  const char* name;
  Vector2 screen;
  CanvasScaler::ScreenMatchMode mode;
  float match;
  float expectedScale;
};

TEST_F(CanvasTest, ScalerFitsTheReferenceResolutionToTheScreen) {
  auto& scaler = canvas->gameObject().AddComponent<CanvasScaler>();
  scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = {1080, 1920};
  using Mode = CanvasScaler::ScreenMatchMode;
  // At 2160 x 960 the width ratio is 2160 / 1080 = 2 and the height ratio 960 / 1920 = 0.5.
  // Halfway between them is the geometric mean, sqrt(2 * 0.5) = 1, not the average 1.25; Expand
  // takes the smaller ratio and Shrink the larger.
  const ScalerCase cases[] = {
      {"same shape, half size", {540, 960}, Mode::MatchWidthOrHeight, 0, 0.5f},
      {"wider screen matched by width", {2160, 1920}, Mode::MatchWidthOrHeight, 0, 2},
      {"wider screen matched by height", {2160, 1920}, Mode::MatchWidthOrHeight, 1, 1},
      {"twice as wide, half as high, blended halfway", {2160, 960}, Mode::MatchWidthOrHeight, 0.5f, 1},
      {"expand shows all of the reference", {2160, 960}, Mode::Expand, 0, 0.5f},
      {"shrink fills the screen", {2160, 960}, Mode::Shrink, 0, 2},
  };
  for (const ScalerCase& c : cases) {
    SCOPED_TRACE(c.name);
    scaler.screenMatchMode = c.mode;
    scaler.matchWidthOrHeight = c.match;
    engine::Screen::Of(world).SetSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
    LayOut();
    EXPECT_NEAR(canvas->scaleFactor(), c.expectedScale, 1e-5);
    EXPECT_NEAR(canvasRect->rect().width * c.expectedScale, c.screen.x, 1e-2) << "the canvas covers the screen";
  }
}

TEST_F(CanvasTest, ConstantPhysicalSizeMakesCanvasUnitsDeviceIndependent) {
  auto& scaler = canvas->gameObject().AddComponent<CanvasScaler>();
  scaler.uiScaleMode = CanvasScaler::ScaleMode::ConstantPhysicalSize;
  // Canvas units are pixels / (ratio * factor): 1082 / 2.625 = 412.19, and 1280 / (2 * 1.25) =
  // 512.
  const struct {
    Vector2 pixels;
    float ratio, factor;
    Vector2 canvasSize;
  } cases[] = {
      {{1082, 2402}, 2.625f, 1, {412.19f, 915.05f}},  // a phone, portrait
      {{2402, 1082}, 2.625f, 1, {915.05f, 412.19f}},  // and turned
      {{1280, 720}, 1, 1, {1280, 720}},               // a desktop window
      {{1280, 720}, 2, 1.25f, {512, 288}},            // a larger type on a dense screen
  };
  engine::Screen& screen = engine::Screen::Of(world);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pixels.x << "x" << c.pixels.y << " at " << c.ratio << ", factor " << c.factor);
    scaler.scaleFactor = c.factor;
    screen.SetDevicePixelRatio(c.ratio);
    screen.SetSize(static_cast<int>(c.pixels.x), static_cast<int>(c.pixels.y));
    LayOut();
    EXPECT_NEAR(canvas->scaleFactor(), c.ratio * c.factor, 1e-5);
    EXPECT_NEAR(canvasRect->rect().width, c.canvasSize.x, 0.01);
    EXPECT_NEAR(canvasRect->rect().height, c.canvasSize.y, 0.01);
  }
}

// A turned phone or a resized window: every canvas takes the new screen
// before anything else of the frame reads its rectangles.
TEST_F(CanvasTest, EveryCanvasFollowsAChangeOfTheScreenAtOnce) {
  engine::GameObject& second = world.CreateGameObject("Second canvas");
  auto& secondRect = second.AddComponent<engine::ui::RectTransform>();
  second.AddComponent<engine::ui::Canvas>();
  auto& scaler = second.AddComponent<CanvasScaler>();
  scaler.uiScaleMode = CanvasScaler::ScaleMode::ConstantPhysicalSize;
  // Anchored to the top right with no offset, it sits at the canvas's size in pixels, so its
  // position tells whether the canvas has followed.
  auto& corner = Rect("Corner", {0, 0}, {10, 10});
  corner.SetAnchorMin({1, 1});
  corner.SetAnchorMax({1, 1});
  engine::Screen& screen = engine::Screen::Of(world);

  screen.SetSize(600, 800);
  EXPECT_EQ(Vector2(corner.position()), Vector2(600, 800)) << "without a layout pass";
  EXPECT_EQ(secondRect.rect().size(), Vector2(600, 800));
  // The pixels stay at 600 x 800, so twice the ratio halves the size in units.
  screen.SetDevicePixelRatio(2);
  EXPECT_EQ(secondRect.rect().size(), Vector2(300, 400));
}

TEST_F(CanvasTest, WorldPositionsOnAnOverlayCanvasAreScreenPixels) {
  auto& scaler = canvas->gameObject().AddComponent<CanvasScaler>();
  scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = {400, 300};  // half the test screen: scale 2
  LayOut();
  auto& badge = Rect("Badge", {100, 50}, {20, 20});
  // The scale of 2 turns (100, 50) units into (200, 100) pixels.
  EXPECT_EQ(Vector2(badge.position()), Vector2(200, 100));
  auto& corner = Rect("Corner", {0, 0}, {10, 10});
  corner.SetAnchorMin({1, 1});
  corner.SetAnchorMax({1, 1});
  EXPECT_EQ(Vector2(corner.position()), Vector2(800, 600));
}

// A scene's first Starts run before the frame's layout: they must already
// read the places their rectangles have on the screen.
TEST_F(CanvasTest, ACanvasIsLaidOutAsSoonAsItIsEnabled) {
  // Made inactive so that the components and their settings are in place before SetActive enables
  // them together; the scaler's values are then known at the first layout.
  engine::GameObject& object = world.CreateGameObject("Second canvas", nullptr, false);
  object.AddComponent<engine::ui::RectTransform>();
  object.AddComponent<engine::ui::Canvas>();
  auto& scaler = object.AddComponent<CanvasScaler>();
  scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = {400, 300};
  auto& corner = Rect("Corner", {-10, -10}, {10, 10}, &object.transform());
  corner.SetAnchorMin({1, 1});
  corner.SetAnchorMax({1, 1});
  object.SetActive(true);
  // The screen corner (800, 600) less 10 units at scale 2: (780, 580).
  EXPECT_EQ(Vector2(corner.position()), Vector2(780, 580)) << "without a layout pass";
}

TEST_F(CanvasTest, NestedFadingGroupsMultiplyAlphaAndCombineTheirSwitches) {
  auto& view = Rect("View", {400, 300}, {200, 200});
  auto& button = Rect("Button", {0, 0}, {50, 20}, &view);
  auto& outer = view.gameObject().AddComponent<CanvasGroup>();
  auto& inner = button.gameObject().AddComponent<CanvasGroup>();
  outer.SetAlpha(0.5f);
  inner.SetAlpha(0.5f);
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(button.gameObject()), 0.25f);
  EXPECT_TRUE(CanvasGroup::AllowsInteraction(button.gameObject()));

  // The inner group still has its own switches on; a single group above that says no is enough.
  outer.SetInteractable(false);
  outer.SetBlocksRaycasts(false);
  EXPECT_FALSE(CanvasGroup::AllowsInteraction(button.gameObject()));
  EXPECT_FALSE(CanvasGroup::AllowsRaycasts(button.gameObject()));

  // From here only the button's own group counts: its alpha of 0.5 and its open switches.
  inner.SetIgnoreParentGroups(true);
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(button.gameObject()), 0.5f);
  EXPECT_TRUE(CanvasGroup::AllowsInteraction(button.gameObject()));
  EXPECT_TRUE(CanvasGroup::AllowsRaycasts(button.gameObject()));

  inner.SetEnabled(false);  // a disabled group counts for nothing
  // The same 0.5 now comes from the outer group, whose alpha counts again with its switches; the
  // refused raycasts show the difference.
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(button.gameObject()), 0.5f);
  EXPECT_FALSE(CanvasGroup::AllowsRaycasts(button.gameObject()));

  outer.SetAlpha(3);
  EXPECT_FLOAT_EQ(outer.alpha(), 1) << "alpha is clamped";
}

TEST_F(CanvasTest, RootCanvasesAreDrawnBySortingOrderThenHierarchyOrder) {
  auto makeCanvas = [&](const char* name, int order) -> engine::ui::Canvas& {
    auto& object = world.CreateGameObject(name);
    object.AddComponent<engine::ui::RectTransform>();
    auto& made = object.AddComponent<engine::ui::Canvas>();
    made.sortingOrder = order;
    return made;
  };
  // Popup is made before Hud yet drawn after it, so the sorting order outweighs the hierarchy.
  // Nested has a canvas above it and is left out of the list.
  auto& popup = makeCanvas("Popup", 10);
  auto& hud = makeCanvas("Hud", 0);
  auto& nested = world.CreateGameObject("Nested", canvasRect);
  nested.AddComponent<engine::ui::RectTransform>();
  nested.AddComponent<engine::ui::Canvas>();
  EXPECT_EQ(engine::ui::UISystem::Of(world).RootCanvases(), (std::vector<engine::ui::Canvas*>{canvas, &hud, &popup}));
}

TEST_F(CanvasTest, AWorldSpaceCanvasIsSeenThroughItsCameraElseTheViewingCamera) {
  engine::GameObject& sign = world.CreateGameObject("Sign");
  sign.AddComponent<engine::ui::RectTransform>();
  auto& placed = sign.AddComponent<engine::ui::Canvas>();
  placed.renderMode = engine::ui::Canvas::RenderMode::WorldSpace;
  EXPECT_EQ(placed.eventCamera(), nullptr) << "no camera at all";

  auto& untagged = world.CreateGameObject("Camera").AddComponent<engine::Camera>();
  EXPECT_EQ(placed.eventCamera(), &untagged) << "none tagged main: the one drawn on top";
  EXPECT_FALSE(placed.isOverlay());
  auto& own = world.CreateGameObject("Own camera").AddComponent<engine::Camera>();
  // A lower depth puts this camera beneath the other, so only worldCamera can be the reason it is
  // picked.
  own.SetDepth(-1);
  placed.worldCamera = &own;
  EXPECT_EQ(placed.eventCamera(), &own);
}

}  // namespace
