/*
 * Turns injected device attitudes into pan and tilt, first through the static conversion alone and
 * then through a control running on a panorama. The fixture injects an attitude and steps one
 * frame, since the control reads the sensor while the world steps. The last test adds a mouse
 * drag: while it holds the view, the difference between view and device collects in rotationDelta,
 * which keeps applying after release until ResetRotationDelta eases it to zero.
 */
#include "src/viewer/GyroControl.h"

#include <gtest/gtest.h>

#include "src/viewer/MouseControl.h"
#include "tests/viewer/ViewerTest.h"

namespace {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using tavrel::Pano;
using tavrel::controls::GyroControl;
using tavrel::controls::MouseControl;

// The attitude turns the device frame (x right, y top of the screen, z out of
// the back) into the world frame (x east, y up, z north).
TEST(GyroAttitude, TheViewLooksWhereTheBackOfTheDevicePoints) {
  struct Case {
    const char* device;
    Quaternion attitude;
    float pan, tilt;
  };
  // A positive turn about east tips the view down, which is why a device whose back points 30
  // degrees up is written as -30 here and expects tilt 30.
  const Vector3 east(1, 0, 0), up(0, 1, 0), north(0, 0, 1);
  const Case cases[] = {
      {"upright, facing north", Quaternion::identity(), 0, 0},
      {"turned right, to the east", Quaternion::AngleAxis(90, up), 90, 0},
      {"turned left, to the west", Quaternion::AngleAxis(-90, up), 270, 0},
      {"facing south", Quaternion::AngleAxis(180, up), 180, 0},
      // Its top tilted back towards the user: the back points 30 degrees up.
      {"top tilted back", Quaternion::AngleAxis(-30, east), 0, 30},
      {"top tilted forward", Quaternion::AngleAxis(30, east), 0, -30},
      {"rolled sideways", Quaternion::AngleAxis(25, north), 0, 0},
      {"east and up", Quaternion::AngleAxis(90, up) * Quaternion::AngleAxis(-45, east), 90, 45},
      {"looking at the sky", Quaternion::AngleAxis(-90, east), 0, 90},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    const Vector2 view = GyroControl::PanTiltOf(c.attitude);
    // Pan is compared as an angle because -90 and 270 are the same heading; tilt needs no
    // wrapping.
    EXPECT_NEAR(engine::Mathf::DeltaAngle(view.x, c.pan), 0, 1e-2f);
    EXPECT_NEAR(view.y, c.tilt, 1e-2f);
    // The view at those angles looks along the device's back.
    promenade::testing::ExpectNear(Quaternion::Euler(-view.y, view.x, 0) * north, c.attitude * north);
  }
}

class GyroControlTest : public promenade::testing::ViewerTest {
 protected:
  void SetUp() override {
    // The reading must exist before the control is added, so that its first frame already finds a
    // gyroscope.
    input.InjectGyroscopeAttitude(Quaternion::identity());
    pano = MakePanorama().pano();
    gyro = &pano->gameObject().AddComponent<GyroControl>();
    Step();
  }
  void Point(const Quaternion& attitude) {
    input.InjectGyroscopeAttitude(attitude);
    Step();
  }
  // The inverse of PanTiltOf for a device without roll: tilt about the device's own x axis first,
  // negated, then pan about the world's up axis.
  static Quaternion Heading(float pan, float tilt) {
    return Quaternion::AngleAxis(pan, {0, 1, 0}) * Quaternion::AngleAxis(-tilt, {1, 0, 0});
  }
  Pano* pano = nullptr;
  GyroControl* gyro = nullptr;
};

TEST_F(GyroControlTest, TheDeviceTurnsTheCompassPan) {
  ASSERT_NE(gyro->gyro, nullptr);
  EXPECT_TRUE(gyro->gyro->enabled());
  int inputs = 0;
  gyro->OnInput.Add([&](tavrel::controls::PanoControl&) { ++inputs; });
  pano->SetNorthPan(40);
  Point(Heading(30, 10));
  // The compass pan follows the device, while the local pan adds the picture's north offset: 30 +
  // 40 = 70.
  EXPECT_NEAR(pano->pan(), 30, 1e-2f);
  EXPECT_NEAR(pano->localPan(), 70, 1e-2f) << "north in the picture faces north";
  EXPECT_NEAR(pano->tilt(), 10, 1e-2f);
  EXPECT_EQ(inputs, 1);
  Step();
  EXPECT_EQ(inputs, 1) << "a still device changes nothing";

  // The device now faces 80, but a locked viewpoint keeps the 30 it had.
  pano->locked = true;
  Point(Heading(80, 0));
  EXPECT_NEAR(pano->pan(), 30, 1e-2f);
}

TEST_F(GyroControlTest, WithoutAGyroscopeTheControlIsIdleUntilOneReports) {
  // A separate World is needed because the fixture's one has already been given a gyroscope
  // reading.
  engine::World scene;
  engine::Input::Of(scene).SetGyroscopeSupported(false);
  auto& renderer = scene.CreateGameObject("Panorama").AddComponent<tavrel::renderers::CubeFacesPanoRenderer>();
  auto& idle = renderer.gameObject().AddComponent<GyroControl>();
  scene.Step(kFrame);
  EXPECT_EQ(idle.gyro, nullptr);
  renderer.pano()->SetPan(20);
  scene.Step(kFrame);
  EXPECT_FLOAT_EQ(renderer.pano()->pan(), 20);

  // A sensor whose first reading comes after the control started (a browser's).
  engine::Input::Of(scene).InjectGyroscopeAttitude(Heading(50, 0));
  scene.Step(kFrame);
  ASSERT_NE(idle.gyro, nullptr);
  EXPECT_NEAR(renderer.pano()->pan(), 50, 1e-2f);
}

TEST_F(GyroControlTest, ADragHoldsTheViewAndResetEasesBackToTheDevice) {
  auto& mouse = pano->gameObject().AddComponent<MouseControl>();
  Step();
  input.InjectPointerDown(center());
  Step();
  ASSERT_TRUE(mouse.isPressed);
  // Screen y grows upwards, so this drags right and down; the picture follows the pointer, which
  // turns the view left and up.
  input.InjectPointerMove(center() + Vector2(150, -60));
  Step();
  const float heldPan = pano->pan(), heldTilt = pano->tilt();
  // The shortest turn from the held pan to north is positive when the view is left of north: from
  // 340 it is +20.
  ASSERT_GT(engine::Mathf::DeltaAngle(heldPan, 0), 5) << "the drag turned the view left of north";
  ASSERT_GT(heldTilt, 3);

  // Turning the device moves nothing while the drag holds the view.
  for (float pan = 0; pan <= 60; pan += 10) Point(Heading(pan, 0));
  EXPECT_NEAR(pano->pan(), heldPan, 1e-2f);
  EXPECT_NEAR(pano->tilt(), heldTilt, 1e-2f);
  // The y part carries pan and the x part tilt. With a held pan of 340 and the device at 60, the
  // delta is -80, not 280.
  EXPECT_NEAR(gyro->rotationDelta.y, engine::Mathf::DeltaAngle(60, heldPan), 1e-2f) << "absorbed the short way";
  // The device tilt is 0 in these headings, so the delta equals the whole held tilt.
  EXPECT_NEAR(gyro->rotationDelta.x, heldTilt, 1e-2f);

  input.InjectPointerUp(center() + Vector2(150, -60));
  Step();
  EXPECT_NEAR(engine::Mathf::DeltaAngle(pano->pan(), heldPan), 0, 1e-2f) << "the device continues from the drag";

  gyro->ResetRotationDelta(1);
  gyro->ResetRotationDelta(1);  // already easing: ignored
  StepSeconds(0.5f);
  const float halfway = engine::Mathf::DeltaAngle(pano->pan(), 60);
  EXPECT_GT(std::abs(halfway), 1);
  // Half a second into the one-second ease, the view must have left its start by over a degree
  // and, by the check above, not yet have arrived.
  EXPECT_LT(std::abs(halfway), std::abs(engine::Mathf::DeltaAngle(heldPan, 60)) - 1);
  StepSeconds(0.55f);
  EXPECT_NEAR(engine::Mathf::DeltaAngle(pano->pan(), 60), 0, 1e-2f);
  EXPECT_NEAR(pano->tilt(), 0, 1e-2f);
  // Compared exactly: the ease has to end on zero itself, since any remainder would stay as a
  // lasting offset from the device.
  EXPECT_EQ(gyro->rotationDelta, Vector2(0, 0));
}

}  // namespace
