/*
 * Checks how a screen turns its size, pixel ratio and insets into a safe area, and when it tells
 * listeners of a change. Each test drives the screen of its own fixture's world through the
 * setters and compares what the getters return, starting from 1280 x 720, ratio 1 and no insets.
 */
#include "engine/render/Screen.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/support/WorldTest.h"

namespace {

using engine::Rect;
using engine::Screen;
using engine::ScreenInsets;

class ScreenTest : public promenade::testing::WorldTest {
 protected:
  Screen& screen = Screen::Of(world);
};

TEST_F(ScreenTest, ByDefaultOneUnitIsOnePixelAndTheWholeScreenIsSafe) {
  EXPECT_EQ(screen.devicePixelRatio(), 1);
  EXPECT_EQ(screen.safeArea(), (Rect{0, 0, 1280, 720}));
  screen.SetSize(412, 915);
  EXPECT_EQ(screen.safeArea(), (Rect{0, 0, 412, 915}));
}

TEST_F(ScreenTest, TheSafeAreaKeepsItsInsetsWhenTheScreenTurns) {
  screen.SetSize(1082, 2402);
  // The insets run top, right, bottom, left, and the area is measured from the bottom-left: the
  // bottom 42 becomes y, and the height is 2402 - 63 - 42 = 2297.
  screen.SetSafeAreaInsets({63, 0, 42, 0});
  EXPECT_EQ(screen.safeArea(), (Rect{0, 42, 1082, 2402 - 63 - 42}));
  // Turned: the platform moves the notch to a side; until then the insets stay.
  screen.SetSize(2402, 1082);
  EXPECT_EQ(screen.safeArea(), (Rect{0, 42, 2402, 1082 - 63 - 42}));
  screen.SetSafeAreaInsets({0, 0, 42, 63});
  EXPECT_EQ(screen.safeArea(), (Rect{63, 42, 2402 - 63, 1082 - 42}));
}

TEST_F(ScreenTest, OddValuesAreReadSafely) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float ratio;
    ScreenInsets insets;
    float readRatio;
    Rect area;
  };
  // A ratio of zero, below zero or NaN reads as 1, and such insets count as 0. In the third row 40
  // + 40 exceeds the height of 50, so the height stops at 0.
  const Case cases[] = {
      {0, {-5, -5, -5, -5}, 1, {0, 0, 100, 50}},
      {-2, {nan, 0, nan, 0}, 1, {0, 0, 100, 50}},
      {nan, {40, 0, 40, 0}, 1, {0, 40, 100, 0}},    // insets over the whole height: nothing is safe
      {2.625f, {0, 300, 0, 0}, 2.625f, {0, 0, 0, 50}},  // wider than the screen
  };
  screen.SetSize(100, 50);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ratio " << c.ratio);
    screen.SetDevicePixelRatio(c.ratio);
    screen.SetSafeAreaInsets(c.insets);
    EXPECT_EQ(screen.devicePixelRatio(), c.readRatio);
    EXPECT_EQ(screen.safeArea(), c.area);
  }
}

TEST_F(ScreenTest, ChangedIsRaisedForRealChangesOnly) {
  int raised = 0;
  screen.changed.Add([&] { ++raised; });
  screen.SetSize(1280, 720);
  screen.SetDevicePixelRatio(1);
  screen.SetSafeAreaInsets({});
  EXPECT_EQ(raised, 0);
  screen.SetSize(720, 1280);
  screen.SetDevicePixelRatio(2);
  screen.SetSafeAreaInsets({10, 0, 0, 0});
  // Repeats the insets just set, so these four calls raise three changes.
  screen.SetSafeAreaInsets({10, 0, 0, 0});
  EXPECT_EQ(raised, 3);
}

}  // namespace
