#include "engine/ui/LandscapeRect.h"

#include <gtest/gtest.h>

#include "engine/render/Screen.h"
#include "tests/support/UITest.h"

namespace {

using engine::Vector2;
using LandscapeRectTest = promenade::testing::UITest;

// A top bar of two rows on a phone held upright whose second row's button
// moves up beside the title when the phone turns: the bar's height and the
// button's anchors change; what is left out (the button's size, the bar's
// slide) stays as it is.
TEST_F(LandscapeRectTest, ASidewaysScreenTakesTheGivenValuesAndAnUprightOneTheScenesOwn) {
  auto& bar = Rect("TopBar", {0, 0}, {0, 112});
  bar.SetAnchorMin({0, 1});
  bar.SetAnchorMax({1, 1});
  bar.SetPivot({0.5f, 1});
  auto& barSideways = bar.gameObject().AddComponent<engine::ui::LandscapeRect>();
  barSideways.sizeDelta = Vector2(0, 56);
  auto& places = Rect("Places", {0, 4}, {120, 48}, &bar);
  places.SetAnchorMin({0, 0});
  places.SetAnchorMax({0.5f, 0});
  places.SetPivot({0.5f, 0});
  auto& placesSideways = places.gameObject().AddComponent<engine::ui::LandscapeRect>();
  placesSideways.anchorMin = placesSideways.anchorMax = Vector2(1, 1);
  placesSideways.pivot = Vector2(1, 1);
  placesSideways.anchoredPosition = Vector2(-8, -4);

  engine::Screen& screen = engine::Screen::Of(world);
  screen.SetSize(400, 800);
  bar.SetAnchoredPosition({0, 40});  // slid out of view by a transition
  const struct {
    int width, height;
    float barHeight;
    Vector2 placesAnchor, placesPosition;
  } screens[] = {
      {400, 800, 112, {0.5f, 0}, {0, 4}},  // upright: the scene's own
      {800, 400, 56, {1, 1}, {-8, -4}},
      {400, 800, 112, {0.5f, 0}, {0, 4}},  // and back when it stands up again
  };
  for (const auto& s : screens) {
    SCOPED_TRACE(testing::Message() << s.width << " x " << s.height);
    screen.SetSize(s.width, s.height);
    EXPECT_FLOAT_EQ(bar.rect().height, s.barHeight);
    EXPECT_EQ(places.anchorMax(), s.placesAnchor);
    EXPECT_EQ(places.anchoredPosition(), s.placesPosition);
    EXPECT_EQ(places.sizeDelta(), Vector2(120, 48)) << "a value left out stays the scene's";
    EXPECT_EQ(bar.anchoredPosition(), Vector2(0, 40)) << "and is left where something else moved it";
  }

  screen.SetSize(800, 400);
  barSideways.SetEnabled(false);
  EXPECT_FLOAT_EQ(bar.rect().height, 112) << "switched off, it gives the scene's values back";
}

}  // namespace
