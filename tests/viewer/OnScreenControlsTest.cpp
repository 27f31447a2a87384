/*
 * Exercises the button pad, the compass and the automatic rotation against one Pano. The helpers
 * build each widget, set its references and step a frame so that it starts with them in place. Pad
 * and compass raise OnInput when the user acts, and the rotation answers input by pausing, so
 * these parts affect each other through the Pano's object. Frame times are given outright because
 * speeds, pauses and animations are all checked as amounts per second.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/viewer/AutoRotate.h"
#include "src/viewer/Limits.h"
#include "src/viewer/UIButtonsControl.h"
#include "src/viewer/UICompassControl.h"
#include "tests/viewer/ViewerTest.h"

namespace {

using tavrel::controls::UIButtonsControl;
using tavrel::controls::UICompassControl;
using tavrel::plugins::AutoRotate;

class OnScreenControlsTest : public promenade::testing::ViewerTest {
 protected:
  tavrel::Pano& pano = *MakePanorama().pano();

  // A pad of 200 x 50 units with its auto-rotation button; started.
  UIButtonsControl& Pad() {
    auto& object = world.CreateGameObject("Pad");
    // Just the height is set here; the width is left for the pad to work out when it starts.
    object.AddComponent<engine::ui::RectTransform>().SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Vertical, 50);
    button = &world.CreateGameObject("AutoRotateButton", &object.transform());
    auto& pad = object.AddComponent<UIButtonsControl>();
    pad.panoInstance = &pano;
    pad.autoRotateButton = button;
    Step();
    return pad;
  }
  UICompassControl& Compass() {
    auto& object = world.CreateGameObject("Compass");
    object.AddComponent<engine::ui::RectTransform>();
    auto& arrowObject = world.CreateGameObject("Arrow", &object.transform());
    arrowObject.AddComponent<engine::ui::RectTransform>();
    auto& compass = object.AddComponent<UICompassControl>();
    compass.panoInstance = &pano;
    compass.arrow = &arrowObject.AddComponent<engine::ui::Image>();
    Step();
    return compass;
  }
  float ArrowAngle(const UICompassControl& compass) const { return compass.arrow->transform().localEulerAngles().z; }

  engine::GameObject* button = nullptr;
};

TEST_F(OnScreenControlsTest, HeldPadButtonsTurnAndZoomAtTheirSpeeds) {
  pano.gameObject().AddComponent<tavrel::plugins::Limits>();
  auto& pad = Pad();
  int inputs = 0;
  pad.OnInput.Add([&](tavrel::controls::PanoControl&) { ++inputs; });
  // Each button is held for 5 frames of 0.1 s, half a second, so 50 degrees of turn means 100 a
  // second and 30 degrees of zoom means 60 a second.
  const struct {
    const char* name;
    bool UIButtonsControl::*held;
    float pan, tilt, fov;
  } cases[] = {
      {"left", &UIButtonsControl::isLeft, 50, 0, 60},
      {"right", &UIButtonsControl::isRight, 150, 0, 60},
      {"up", &UIButtonsControl::isUp, 100, 50, 60},
      {"down", &UIButtonsControl::isDown, 100, -50, 60},
      {"zoom out", &UIButtonsControl::isZoomOut, 100, 0, 60},  // the limits hold the widest view at 60
      {"zoom in", &UIButtonsControl::isZoomIn, 100, 0, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pano.LookAt(100, 0);
    pano.SetFov(60);
    inputs = 0;
    pad.*c.held = true;
    Step(5, 0.1f);
    pad.*c.held = false;
    // One more frame after letting go: the view must stay put and the input count must stay at 5.
    Step();
    EXPECT_NEAR(pano.pan(), c.pan, 1e-3);
    EXPECT_NEAR(pano.tilt(), c.tilt, 1e-3);
    EXPECT_NEAR(pano.fov(), c.fov, 1e-3);
    EXPECT_EQ(inputs, 5);
  }

  pad.OnZoomInPressed();
  Step(10, 0.1f);
  // The last case left the view at 30; a full second of zooming in would pass 0, and the limit
  // stops it at 5.
  EXPECT_FLOAT_EQ(pano.fov(), 5) << "down to what the limits allow";
  pad.OnZoomInReleased();

  pad.OnLeftPressed();
  pad.OnRightPressed();
  pano.locked = true;
  // Both flags stay set while locked, so after unlocking the buttons count as held without a new
  // press.
  Step(5, 0.1f);
  EXPECT_NEAR(pano.pan(), 100, 1e-3) << "nothing moves while locked";
  pano.locked = false;
  Step(5, 0.1f);
  EXPECT_NEAR(pano.pan(), 100, 1e-3) << "opposite buttons cancel out";
}

TEST_F(OnScreenControlsTest, ThePadShowsItsAutoRotationButtonOnlyWhenTheViewpointHasTheRotation) {
  auto& without = Pad();
  EXPECT_FALSE(button->activeSelf());
  // Without its rotation button the pad is 35 units narrower than the 220 checked below.
  EXPECT_FLOAT_EQ(without.GetComponent<engine::ui::RectTransform>()->rect().width, 185);
  EXPECT_FLOAT_EQ(without.GetComponent<engine::ui::RectTransform>()->rect().height, 50);

  pano.gameObject().AddComponent<AutoRotate>();
  // A second pad is built because the rotation was added after the first had started; the call
  // also points button at the new pad's button.
  auto& with = Pad();
  EXPECT_TRUE(button->activeSelf());
  EXPECT_FLOAT_EQ(with.GetComponent<engine::ui::RectTransform>()->rect().width, 220);
  EXPECT_NE(with.autoRotate, nullptr);
}

TEST_F(OnScreenControlsTest, ThePadsButtonPausesTheRotationUntilPressedAgain) {
  auto& rotation = pano.gameObject().AddComponent<AutoRotate>();
  auto& pad = Pad();
  EXPECT_TRUE(pad.restoreByTimer);

  pad.OnAutoRotateClick();
  EXPECT_TRUE(rotation.paused());
  // The pad switches the rotation's timer off for this pause, as otherwise it would end by itself
  // within the 20 seconds stepped below.
  EXPECT_FALSE(rotation.restoreByTimer);
  const float pan = pano.pan();
  StepSeconds(20, 0.5f);
  EXPECT_FLOAT_EQ(pano.pan(), pan) << "no timer ends a pause chosen with the button";

  pad.OnAutoRotateClick();
  EXPECT_FALSE(rotation.paused());
  EXPECT_TRUE(rotation.restoreByTimer);
  Step(1, 0.5f);
  // 9 degrees a second for half a second is 4.5, counted from the paused position with no catching
  // up.
  EXPECT_NEAR(pano.pan(), pan + 4.5f, 1e-3);
}

TEST_F(OnScreenControlsTest, TheRotationTurnsSlowlyAndPausesOnInputFromAControl) {
  pano.LookAt(0, 10);
  auto& rotation = pano.gameObject().AddComponent<AutoRotate>();
  auto& pad = Pad();
  // Taken after the pad was made, because the frame stepped there has already turned the view.
  const float started = pano.pan();
  Step(10, 0.1f);
  EXPECT_NEAR(pano.pan(), started + 9, 1e-3) << "9 degrees a second";
  EXPECT_LT(pano.tilt(), 10) << "the tilt eases back to the horizon";

  pad.OnUpPressed();
  // A single frame of held input is enough to pause the rotation.
  Step(1, 0.1f);
  pad.OnUpReleased();
  EXPECT_TRUE(rotation.paused());
  const float pan = pano.pan();
  StepSeconds(9.5f, 0.5f);
  EXPECT_FLOAT_EQ(pano.pan(), pan);
  // Still paused after 9.5 seconds and running after 10.5, so the wait ends between the two.
  StepSeconds(1, 0.5f);
  EXPECT_FALSE(rotation.paused());
  EXPECT_GT(pano.pan(), pan) << "it resumes restoreAfter seconds later";
}

TEST_F(OnScreenControlsTest, CompassCommandsGoToTheNextQuarterOrNorth) {
  auto& compass = Compass();
  // A pan already on a quarter moves a whole quarter on: from 90, right gives 180 and left gives
  // 0. North takes the shorter way round, so 200 goes up to 360 and 170 down to 0.
  const struct {
    float pan;
    void (UICompassControl::*command)();
    float target;
  } cases[] = {
      {45, &UICompassControl::RotateRight, 90}, {45, &UICompassControl::RotateLeft, 0},
      {90, &UICompassControl::RotateRight, 180}, {90, &UICompassControl::RotateLeft, 0},
      {200, &UICompassControl::SetNorth, 360},  {170, &UICompassControl::SetNorth, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.pan << " to " << c.target);
    pano.SetPan(c.pan);
    EXPECT_NEAR(ArrowAngle(compass), 360 - c.pan, 1e-3) << "the arrow keeps pointing north";
    (compass.*c.command)();
    EXPECT_FLOAT_EQ(compass.targetPan, c.target);
    // Drops the turn just begun, so that it cannot carry over into the next case.
    compass.isAnim = false;
  }

  compass.animated = false;
  pano.SetPan(200);
  compass.SetNorth();
  // The target is 360 as in the table, but the stored pan comes back as 0.
  EXPECT_NEAR(pano.localPan(), 0, 1e-3) << "360 at once";
}

TEST_F(OnScreenControlsTest, AnAnimatedCompassTurnMovesLinearlyOverItsDuration) {
  auto& compass = Compass();
  int inputs = 0;
  compass.OnInput.Add([&](tavrel::controls::PanoControl&) { ++inputs; });
  compass.RotateRight();
  EXPECT_EQ(inputs, 1);
  Step(3, 0.05f);
  // Half of the 90 degrees after 0.15 s, which puts the whole turn at 0.3 s.
  EXPECT_NEAR(pano.pan(), 45, 1e-3);
  EXPECT_TRUE(compass.isAnim);
  Step(4, 0.05f);  // past the duration, however the frame times add up
  // Overshooting the duration must end on the target itself and not run past it.
  EXPECT_FLOAT_EQ(pano.pan(), 90);
  EXPECT_FALSE(compass.isAnim);
  EXPECT_NEAR(ArrowAngle(compass), 270, 1e-3);

  compass.RotateRight();
  pano.locked = true;
  // These six frames would be enough for the whole turn if the lock did not hold it.
  Step(6, 0.05f);
  EXPECT_NEAR(pano.pan(), 90, 1e-3) << "the turn waits while the viewpoint is locked";
}

}  // namespace
