/*
 * Drives MouseControl with injected pointer, touch and wheel input and reads the result from the
 * Pano. The fixture puts the control, a Limits and an input counter on one panorama; input takes
 * effect when the world steps, so the order of injections and steps decides what the control sees
 * as one movement. The default mode drags the picture with the pointer, Free turns by movement
 * alone, and pinch and wheel change the field of view. Later tests cover what may block a drag and
 * the inertia after it.
 */
#include "src/viewer/MouseControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/viewer/Limits.h"
#include "tests/viewer/ViewerTest.h"

namespace {

using engine::Vector2;
using tavrel::Pano;
using tavrel::controls::MouseControl;
using tavrel::controls::PanoControl;

class MouseControlTest : public promenade::testing::ViewerTest {
 protected:
  void SetUp() override {
    renderer = &MakePanorama();
    pano = renderer->pano();
    control = &pano->gameObject().AddComponent<MouseControl>();
    // Keeps the field of view between 5 and 60, so the zoom tests start from the widest view.
    pano->gameObject().AddComponent<tavrel::plugins::Limits>();
    control->OnInput.Add([this](PanoControl&) { ++inputs; });
    Step();
  }

  // The panorama angles under a screen point, as the renderer sees them now.
  Vector2 AnglesAt(Vector2 point) {
    // The answer depends on the current view: call it before a drag to learn what is grabbed and
    // after it to learn what ended up under the pointer.
    float pan = 0, tilt = 0;
    EXPECT_TRUE(renderer->GetPanTiltByScreenPosition(point, pan, tilt));
    return {pan, tilt};
  }

  // Presses at from, moves in equal steps to to, one frame each, releases.
  void Drag(Vector2 from, Vector2 to, int steps) {
    // The press gets a frame of its own, so the control can take its starting point before the
    // first move arrives.
    input.InjectPointerDown(from);
    Step();
    for (int i = 1; i <= steps; ++i) {
      // Computed from the start each time, so rounding does not build up and the last step lands
      // on the end point.
      input.InjectPointerMove(from + (to - from) * (static_cast<float>(i) / steps));
      Step();
    }
    input.InjectPointerUp(to);
    Step();
  }

  // The larger of the two differences, not the true angle on the sphere. Pan is taken the short
  // way, so 359 and 1 are 2 degrees apart.
  static float AngleBetween(Vector2 a, Vector2 b) {
    const float pan = std::abs(engine::Mathf::DeltaAngle(a.x, b.x));
    return std::max(pan, std::abs(a.y - b.y));
  }

  tavrel::renderers::CubeFacesPanoRenderer* renderer = nullptr;
  Pano* pano = nullptr;
  MouseControl* control = nullptr;
  int inputs = 0;
};

TEST_F(MouseControlTest, ADragKeepsThePointUnderThePointer) {
  const Vector2 press(300, center().y), release(1000, center().y);
  const Vector2 grabbed = AnglesAt(press);
  Drag(press, release, 12);
  EXPECT_LT(AngleBetween(AnglesAt(release), grabbed), 0.1f);
  EXPECT_LT(pano->pan(), 0 + 360) << "dragging right turns the view left";
  // A positive shortest turn back to 0 means the view went left: a pan of 330 gives 30.
  EXPECT_GT(engine::Mathf::DeltaAngle(pano->pan(), 0), 20);
  EXPECT_NEAR(pano->tilt(), 0, 0.1f);
  EXPECT_FALSE(control->isPressed);
  // Each of the 12 moving frames has to report input; the press or release may add more.
  EXPECT_GE(inputs, 12);
}

TEST_F(MouseControlTest, ADiagonalDragAwayFromTheHorizonStaysClose) {
  pano->LookAt(40, 20);
  const Vector2 press(500, 250), release(800, 450);
  const Vector2 grabbed = AnglesAt(press);
  Drag(press, release, 20);
  // The tolerance is five times that of the horizontal drag, as pan and tilt change together here.
  EXPECT_LT(AngleBetween(AnglesAt(release), grabbed), 0.5f);
}

TEST_F(MouseControlTest, NothingMovesWithoutAPressOrWhileLocked) {
  input.InjectPointerMove({900, 500});
  Step();
  EXPECT_FLOAT_EQ(pano->pan(), 0);
  EXPECT_EQ(inputs, 0);

  pano->locked = true;
  // Locked, even a full press and drag neither turns the view nor leaves the control pressed.
  Drag({300, 360}, {900, 360}, 5);
  EXPECT_FLOAT_EQ(pano->pan(), 0);
  EXPECT_FALSE(control->isPressed);
}

TEST_F(MouseControlTest, ASecondFingerDuringADragDoesNotMakeTheViewJump) {
  input.InjectTouchDown(0, {400, 360});
  Step();
  input.InjectTouchMove(0, {500, 360});
  Step();
  const float pan = pano->pan(), tilt = pano->tilt();
  // The second finger lands far from the first, so a drag that switched to it, or to a point
  // between the two, would show as a jump.
  input.InjectTouchDown(1, {900, 200});
  Step();
  EXPECT_FLOAT_EQ(pano->pan(), pan);
  EXPECT_FLOAT_EQ(pano->tilt(), tilt);
  input.InjectTouchUp(1, {900, 200});
  Step();
  // A second frame after the lift catches a jump that would come one frame late, while the first
  // finger is still down.
  Step();
  EXPECT_FLOAT_EQ(pano->pan(), pan);
}

TEST_F(MouseControlTest, PinchingZoomsByTheRatioOfFingerDistancesInStepsOverTwoUnits) {
  control->mode = MouseControl::Mode::Free;
  // Free mode turns by pointer movement, so the pointer is first put where the first finger will
  // land, and the count starts afresh after that.
  input.InjectPointerMove({600, 360});
  Step();
  inputs = 0;
  input.InjectTouchDown(0, {600, 360});
  input.InjectTouchDown(1, {700, 360});
  Step();
  EXPECT_TRUE(control->pinchToZoomStarted);
  // The first frame with two fingers records their distance, 100, and leaves the zoom as it was.
  EXPECT_FLOAT_EQ(pano->fov(), 60);

  input.InjectTouchMove(1, {800, 360});
  Step();
  // The distance grew from 100 to 200, so the field of view becomes 60 * 100 / 200 = 30.
  EXPECT_FLOAT_EQ(pano->fov(), 30);
  EXPECT_EQ(inputs, 1);

  input.InjectTouchMove(1, {802, 360});
  Step();
  EXPECT_FLOAT_EQ(pano->fov(), 30) << "2 px do nothing";
  input.InjectTouchMove(1, {900, 360});
  Step();
  // The ignored 2 px step did not move the reference distance: 30 * 200 / 300 = 20, whereas
  // starting from 202 would give 20.2.
  EXPECT_FLOAT_EQ(pano->fov(), 20);
  engine::Screen::Of(world).SetDevicePixelRatio(3);
  input.InjectTouchMove(1, {905, 360});
  Step();
  // The threshold is in units, not pixels: 5 / 3 is about 1.7.
  EXPECT_FLOAT_EQ(pano->fov(), 20) << "at 3 pixels a unit, 5 px are less than 2 units";

  input.InjectTouchUp(1, {900, 360});
  Step();
  Step();
  EXPECT_FALSE(control->pinchToZoomStarted);
}

TEST_F(MouseControlTest, FingersOnOneSpotNeverGiveADegenerateFieldOfView) {
  control->mode = MouseControl::Mode::Free;
  input.InjectTouchDown(0, {600, 360});
  input.InjectTouchDown(1, {600, 360});
  Step();
  // From distance 0 to 100 the plain ratio would be 0, and the way back to 0 would divide by zero;
  // neither result may reach the field of view.
  input.InjectTouchMove(1, {700, 360});
  Step();
  input.InjectTouchMove(1, {600, 360});
  Step();
  EXPECT_TRUE(std::isfinite(pano->fov()));
  EXPECT_GT(pano->fov(), 0);
}

TEST_F(MouseControlTest, TheWheelZoomsByAxisTimesSensitivityTimesFrameTime) {
  input.InjectWheel(1);  // one notch: axis 0.3
  Step(1, 1.0f / 60);
  // The numbers imply a sensitivity of 1000: 0.3 * 1000 / 60 = 5, and 60 - 5 = 55.
  EXPECT_NEAR(pano->fov(), 55, 1e-4) << "one notch at 60 frames a second narrows the view by 5 degrees";
  EXPECT_EQ(inputs, 1);
  input.InjectWheel(2);  // axis 0.6
  Step(1, 0.02f);
  // 0.6 * 1000 * 0.02 = 12, and 55 - 12 = 43; a longer frame zooms further for the same notch.
  EXPECT_NEAR(pano->fov(), 43, 1e-4);
  control->wheelZoom = false;
  input.InjectWheel(10);
  Step(1, 0.02f);
  EXPECT_NEAR(pano->fov(), 43, 1e-4);
}

TEST_F(MouseControlTest, FreeModesTurnByPointerMovementOnTheChosenAxes) {
  struct Case {
    MouseControl::Mode mode;
    MouseControl::Axes axes;
    bool held;
    float pixelsPerUnit;
    float pan, tilt;
  };
  // 60 px right and 30 px up in one 0.02 s frame: axes 6 and 3, sensitivity
  // 100; at 2 pixels a unit, half as far in units.
  const Case cases[] = {
      {MouseControl::Mode::Free, MouseControl::Axes::PanTilt, false, 1, 12, 6},
      {MouseControl::Mode::Free, MouseControl::Axes::Pan, false, 1, 12, 0},
      {MouseControl::Mode::Free, MouseControl::Axes::Tilt, false, 1, 0, 6},
      {MouseControl::Mode::LeftMouseButtonDown, MouseControl::Axes::PanTilt, false, 1, 0, 0},
      {MouseControl::Mode::LeftMouseButtonDown, MouseControl::Axes::PanTilt, true, 1, 12, 6},
      {MouseControl::Mode::Free, MouseControl::Axes::PanTilt, false, 2, 6, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " axes " << static_cast<int>(c.axes)
                                    << (c.held ? " held" : "") << " at " << c.pixelsPerUnit << " pixels a unit");
    engine::Screen::Of(world).SetDevicePixelRatio(c.pixelsPerUnit);
    control->mode = c.mode;
    control->axes = c.axes;
    // Placing the pointer may itself turn the view in Free mode, so that frame is spent first and
    // LookAt then clears its effect before the measured move.
    input.InjectPointerMove({600, 300});
    if (c.held) input.InjectPointerDown({600, 300});
    Step(1, 0.02f);
    pano->LookAt(0, 0);
    input.InjectPointerMove({660, 330});
    Step(1, 0.02f);
    EXPECT_NEAR(pano->pan(), c.pan, 1e-3f);
    EXPECT_NEAR(pano->tilt(), c.tilt, 1e-3f);
    // The button must be up again, or the next case would begin with a press it did not ask for.
    if (c.held) input.InjectPointerUp({660, 330});
    Step(1, 0.02f);
  }
}

TEST_F(MouseControlTest, ADragDoesNotStartOverAnotherPointerTargetOrWhileAnotherControlDrags) {
  engine::GameObject& hotspot = world.CreateGameObject("Hotspot");
  engine::GameObject* under = &hotspot;
  // The lambda captures the variable by reference, so assigning to it later changes what lies
  // under the pointer without setting the function again.
  MouseControl::FirstPointerTarget(world) = [&](const Vector2&) { return under; };
  Drag({300, 360}, {900, 360}, 5);
  EXPECT_FLOAT_EQ(pano->pan(), 0);

  // The panorama's own mesh does not count as another target, or no drag on the picture could
  // start.
  under = renderer->meshGameObject();
  Drag({300, 360}, {900, 360}, 5);
  EXPECT_NE(pano->pan(), 0);

  auto& other = world.CreateGameObject("Other").AddComponent<MouseControl>();
  Step();
  // Without the check for targets, what decides is which control took the press first.
  control->notInteractUnderUI = false;
  input.InjectPointerDown({300, 360});
  Step();
  EXPECT_TRUE(control->isPressed);
  EXPECT_FALSE(other.isPressed) << "the first control holds the view";
  input.InjectPointerUp({300, 360});
  Step();
  EXPECT_FALSE(control->isPressed);
}

TEST_F(MouseControlTest, ADragThatStartsOnAUIElementLeavesTheViewAlone) {
  engine::ui::EventSystem::EnsureExists(world);
  engine::GameObject& canvas = world.CreateGameObject("Canvas");
  canvas.AddComponent<engine::ui::RectTransform>();
  canvas.AddComponent<engine::ui::Canvas>();
  canvas.AddComponent<engine::ui::GraphicRaycaster>();
  engine::GameObject& button = world.CreateGameObject("Button", &canvas.transform());
  auto& rect = button.AddComponent<engine::ui::RectTransform>();
  // With both anchors in the same corner, size and position are plain units from that corner,
  // which puts the button under the press at 300, 360.
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({0, 0});
  rect.SetSizeDelta({200, 200});
  rect.SetAnchoredPosition({300, 360});
  button.AddComponent<engine::ui::Image>();
  Step();

  // The pointer leaves the button on the way to 900, yet the view stays still: where the press
  // began decides for the whole drag.
  Drag({300, 360}, {900, 360}, 5);
  EXPECT_FLOAT_EQ(pano->pan(), 0) << "the press went to the button";
  Drag({700, 150}, {1100, 150}, 5);
  EXPECT_NE(pano->pan(), 0) << "beside the button the drag turns the view";
}

TEST_F(MouseControlTest, WithInertiaTheViewKeepsTurningAfterReleaseThenStops) {
  control->inertia = true;
  control->inertiaLerpSpeed = 3;
  Drag({300, 360}, {700, 360}, 8);
  const float released = pano->pan();
  // A length of 2 is the speed below which the turning stops, so the release must be faster for
  // there to be any inertia to see.
  EXPECT_GT(glm::length(control->inertiaSpeed), 2);
  Step(5);
  EXPECT_NE(pano->pan(), released);
  StepSeconds(3);
  const float settled = pano->pan();
  EXPECT_LE(glm::length(control->inertiaSpeed), 2);
  Step(5);
  // Exact equality shows that the motion has ended and is not just creeping on.
  EXPECT_FLOAT_EQ(pano->pan(), settled);
}

}  // namespace
