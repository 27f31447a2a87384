// The app's keys: the arrow keys turn the panorama in view through its
// viewpoint, Escape goes back one view in the view stack.
#include "app/KeyboardShortcuts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "src/ui/UIDialog.h"
#include "src/ui/UIMain.h"
#include "tests/ui/ViewTest.h"
#include "tests/viewer/ViewerTest.h"

namespace promenade {
namespace {

// Presses the keys together, runs the given number of frames at 60 per second and releases them,
// so 30 frames hold them for half a second.
void HoldKeys(engine::World& world, const std::vector<std::string>& keys, int frames) {
  auto& input = engine::Input::Of(world);
  for (const auto& key : keys) input.InjectKeyDown(key);
  for (int i = 0; i < frames; ++i) world.Step(1.0f / 60.0f);
  for (const auto& key : keys) input.InjectKeyUp(key);
  // Lets the release take effect before the caller looks, or before the next keys go down.
  world.Step(1.0f / 60.0f);
}

// a - b in (-180, 180]: a viewpoint keeps pans wrapped.
float AngleBetween(float a, float b) { return std::remainder(a - b, 360.0f); }

// Owns a panorama and the shortcuts component in one world. The extra step runs a frame with both
// in place before a test presses anything.
class TurnTest : public testing::ViewerTest {
 protected:
  TurnTest() : pano(*MakePanorama().gameObject().GetComponent<tavrel::Pano>()) {
    world.CreateGameObject("Keys").AddComponent<KeyboardShortcuts>();
    Step();
  }
  tavrel::Pano& pano;
};

struct TurnCase {
  std::vector<std::string> keys;
  float pan, tilt;  // degrees after half a second
};

// Half a second gives 45 degrees of pan and 30 of tilt, hence 90 and 60 degrees per second. A
// single frame too many would add 1.5 degrees of pan, far beyond the tolerance of 0.01.
TEST_F(TurnTest, ArrowKeysTurnTheViewWhileHeld) {
  const TurnCase cases[] = {
      {{"Right"}, 45, 0}, {{"Left"}, -45, 0}, {{"Up"}, 0, 30}, {{"Down"}, 0, -30}, {{"Left", "Right"}, 0, 0},
      {{"right", "up"}, 45, 30},  // key names are compared without regard to case
  };
  for (const TurnCase& test : cases) {
    // The cases share one panorama, so each starts from the centre again.
    pano.LookAt(0, 0);
    HoldKeys(world, test.keys, 30);
    // A wrapped pan of 315 matches the expected -45, because their difference of 360 comes out as
    // 0.
    EXPECT_NEAR(AngleBetween(pano.pan(), test.pan), 0, 0.01) << test.keys[0] << ": " << pano.pan();
    EXPECT_NEAR(pano.tilt(), test.tilt, 0.01) << test.keys[0];
  }
}

TEST_F(TurnTest, AViewInATransitionIsNotTurned) {
  pano.locked = true;
  HoldKeys(world, {"Right"}, 30);
  EXPECT_FLOAT_EQ(pano.pan(), 0);
}

class BackTest : public testing::ViewTest {
 protected:
  // The start view is set before the first step, and the tests count on finding it at the bottom
  // of the stack.
  BackTest() : stack(world.CreateGameObject("UI").AddComponent<UIMain>()), start(View("Start")), a(View("A")), b(View("B")) {
    stack._startView = &start;
    world.CreateGameObject("Keys").AddComponent<KeyboardShortcuts>();
    Step();
  }
  UIView& View(const std::string& name) { return HiddenView<UIDialog>(name); }
  // Gives the stack from bottom to top as plain pointers, so that views are compared by identity.
  std::vector<UIView*> Listed() const {
    std::vector<UIView*> listed;
    for (const auto& view : stack.activeViews()) listed.push_back(view.get());
    return listed;
  }
  void Escape() { HoldKeys(world, {"Escape"}, 1); }

  UIMain& stack;
  UIView& start;
  UIView& a;
  UIView& b;
};

using Views = std::vector<UIView*>;

TEST_F(BackTest, EscapeHidesTheTopViewDownToTheStartView) {
  stack.ShowView(&a);
  stack.ShowView(&b);
  Escape();
  EXPECT_EQ(Listed(), (Views{&start, &a}));
  EXPECT_FALSE(b.IsVisible());
  Escape();
  EXPECT_EQ(Listed(), (Views{&start}));
  // With the start view alone, Escape changes nothing.
  Escape();
  EXPECT_EQ(Listed(), (Views{&start}));
  EXPECT_TRUE(start.IsVisible());
}

TEST_F(BackTest, EscapeFromALoneViewReturnsToTheStartView) {
  // Here the start view is not below a, so Escape has to bring it back rather than uncover it.
  stack.ShowUniqueView(&a);
  Escape();
  EXPECT_EQ(Listed(), (Views{&start}));
  EXPECT_TRUE(start.IsVisible());
  EXPECT_FALSE(a.IsVisible());
}

}  // namespace
}  // namespace promenade
