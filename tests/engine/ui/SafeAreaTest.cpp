#include "engine/ui/SafeArea.h"
#include "engine/ui/SafeAnchors.h"

#include <gtest/gtest.h>

#include "engine/render/Screen.h"
#include "tests/support/UITest.h"

namespace {

using engine::Vector2;

class SafeAreaTest : public promenade::testing::UITest {
 protected:
  // The rectangle's corners on the screen, within a rounding of the expected.
  static void ExpectOnScreen(const engine::ui::RectTransform& rect, const engine::Rect& expected) {
    const auto corners = rect.GetWorldCorners();
    EXPECT_NEAR(corners[0].x, expected.x, 1e-3);
    EXPECT_NEAR(corners[0].y, expected.y, 1e-3);
    EXPECT_NEAR(corners[2].x, expected.xMax(), 1e-3);
    EXPECT_NEAR(corners[2].y, expected.yMax(), 1e-3);
  }
  engine::ui::RectTransform& Safe(engine::Transform& parent) {
    auto& rect = Rect("Safe", {20, 20}, {10, 10}, &parent);
    rect.gameObject().AddComponent<engine::ui::SafeArea>();
    return rect;
  }
  engine::Screen& screen = engine::Screen::Of(world);
};

TEST_F(SafeAreaTest, KeepsItsRectangleOnTheSafeAreaAndFollowsTheScreenAtOnce) {
  screen.SetSafeAreaInsets({30, 0, 20, 10});
  auto& safe = Safe(*canvasRect);
  ExpectOnScreen(safe, engine::Rect{10, 20, 790, 550});  // from the moment it is enabled
  auto& header = Rect("Header", {0, 0}, {0, 40}, &safe);
  header.SetAnchorMin({0, 1});
  header.SetAnchorMax({1, 1});
  header.SetPivot({0.5f, 1});

  // Turned: the notch moves to the left, the screen changes shape.
  screen.SetSize(600, 800);
  screen.SetSafeAreaInsets({0, 0, 20, 30});
  ExpectOnScreen(safe, engine::Rect{30, 20, 570, 780});
  ExpectOnScreen(header, engine::Rect{30, 760, 570, 40});  // children follow in the same layout

  screen.SetSafeAreaInsets({});
  ExpectOnScreen(safe, engine::Rect{0, 0, 600, 800});
}

TEST_F(SafeAreaTest, WithinAParentThatCoversPartOfTheScreenItKeepsToTheirOverlap) {
  screen.SetSafeAreaInsets({50, 0, 0, 0});
  auto& panel = Rect("Panel", {400, 500}, {200, 200});  // from 400 to 600 high: the notch covers its top 50
  auto& safe = Safe(panel);
  ExpectOnScreen(safe, engine::Rect{300, 400, 200, 150});
  screen.SetSafeAreaInsets({0, 0, 0, 0});
  ExpectOnScreen(safe, engine::Rect{300, 400, 200, 200});
}

// A side sheet pinned to the right edge keeps its width and its slide, which
// hides it wholly beyond that edge, and keeps clear of a notch at the top.
TEST_F(SafeAreaTest, SafeAnchorsMapAPanelsStretchedAnchorsIntoTheSafeAreaAndKeepItsOffsets) {
  auto& panel = Rect("Panel", {0, 0}, {200, -100});
  panel.SetAnchorMin({1, 0});
  panel.SetAnchorMax({1, 1});
  panel.SetPivot({1, 0.5f});
  panel.SetAnchoredPosition({0, 0});
  panel.gameObject().AddComponent<engine::ui::SafeAnchors>();
  LayOut();
  ExpectOnScreen(panel, engine::Rect{600, 50, 200, 500});
  screen.SetSafeAreaInsets({30, 40, 0, 0});
  ExpectOnScreen(panel, engine::Rect{600, 50, 200, 470});
  panel.SetAnchoredPosition({200, 0});  // slid out of view
  LayOut();
  ExpectOnScreen(panel, engine::Rect{800, 50, 200, 470});
  screen.SetSafeAreaInsets({});
  ExpectOnScreen(panel, engine::Rect{800, 50, 200, 500});
}

}  // namespace
