/*
 * Checks how a camera turns world points into pixels and back, and how one camera is picked among
 * several, on a screen fixed at 800 x 600. The projection tests compare with values worked out by
 * hand or with the pixel they started from. The selection tests draw nothing: they change tag,
 * depth and enabled state, then repeat the static lookups, where creation order counts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "tests/support/WorldTest.h"

namespace {

using engine::Camera;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public promenade::testing::WorldTest {
 protected:
  // The pixel values in the tests rest on this size: the centre is (400, 300) and the top edge is
  // y = 600.
  void SetUp() override { engine::Screen::Of(world).SetSize(800, 600); }

  Camera& MakeCamera(const Vector3& position = {0, 0, 0}, const Quaternion& rotation = {}) {
    engine::GameObject& object = world.CreateGameObject("Camera");
    object.transform().SetLocalPosition(position);
    object.transform().SetLocalRotation(rotation);
    return object.AddComponent<Camera>();
  }
};

TEST_F(CameraTest, ScreenPointsAreInPixelsFromTheBottomLeftWithDistanceInFront) {
  Camera& camera = MakeCamera({1, 2, 3});
  camera.SetFieldOfView(90);
  // An unrotated camera looks along +z, so the distance is 13 - 3 = 10.
  ExpectNear(camera.WorldToScreenPoint({1, 2, 13}), {400, 300, 10}, 1e-3f);
  // 90 degrees vertical: a point as far up as it is ahead is on the top edge.
  ExpectNear(camera.WorldToScreenPoint({1, 12, 13}), {400, 600, 10}, 1e-3f);
  // x right, y up on the screen.
  Vector3 upperRight = camera.WorldToScreenPoint({2, 3, 13});
  EXPECT_GT(upperRight.x, 400);
  EXPECT_GT(upperRight.y, 300);

  camera.SetOrthographic(true);
  camera.SetOrthographicSize(5);
  // The orthographic size is half the view's height, so y = 2 + 5 is the top edge. The distance is
  // 20 - 3 = 17.
  ExpectNear(camera.WorldToScreenPoint({1, 7, 20}), {400, 600, 17}, 1e-3f);
}

TEST_F(CameraTest, WorldToScreenPointOfAPointOnTheRayGivesBackThePixel) {
  const Quaternion rotations[] = {Quaternion::identity(), Quaternion::Euler(-30, 120, 0), Quaternion::Euler(80, -45, 10)};
  const Vector2 pixels[] = {{400, 300}, {0, 0}, {799, 17}, {123.5f, 590}};
  for (bool orthographic : {false, true})
    for (const Quaternion& rotation : rotations) {
      Camera& camera = MakeCamera({3, -1, 2}, rotation);
      camera.SetOrthographic(orthographic);
      camera.SetRect({0.25f, 0, 0.75f, 1});  // an offset viewport too
      // The viewport starts at 0.25 * 800 = 200, so the pixels with x of 0 and 123.5 lie outside
      // it and must still convert both ways.
      for (const Vector2& pixel : pixels)
        for (float distance : {1.0f, 7.5f, 300.0f}) {
          SCOPED_TRACE(testing::Message() << (orthographic ? "orthographic" : "perspective") << " pixel (" << pixel.x
                                          << ", " << pixel.y << ") at " << distance);
          // GetPoint measures along the ray from its origin, not straight ahead of the camera, so
          // only x and y are compared. ScreenToWorldPoint takes the depth itself, so there z must
          // come back too.
          Vector3 screen = camera.WorldToScreenPoint(camera.ScreenPointToRay(pixel).GetPoint(distance));
          EXPECT_NEAR(screen.x, pixel.x, 1e-2f);
          EXPECT_NEAR(screen.y, pixel.y, 1e-2f);
          Vector3 back = camera.WorldToScreenPoint(camera.ScreenToWorldPoint({pixel.x, pixel.y, distance}));
          ExpectNear(back, {pixel.x, pixel.y, distance}, 2e-2f);
        }
      world.DestroyImmediate(camera.gameObject());
    }
}

TEST_F(CameraTest, RayStartsOnTheNearPlaneAndLooksAlongTheView) {
  Camera& camera = MakeCamera({0, 0, 0}, Quaternion::Euler(0, 90, 0));
  engine::Ray ray = camera.ScreenPointToRay({400, 300});
  // A quarter turn about y swings the view from +z to +x; 0.3 is the near plane distance of a
  // camera left at its defaults.
  ExpectNear(ray.origin, {0.3f, 0, 0}, 1e-5f);
  ExpectNear(ray.direction, {1, 0, 0}, 1e-5f);
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledOneTaggedMainCamera) {
  EXPECT_EQ(Camera::main(world), nullptr);
  Camera& untagged = MakeCamera();
  EXPECT_EQ(Camera::main(world), nullptr);
  Camera& first = MakeCamera();
  first.gameObject().SetTag("MainCamera");
  Camera& second = MakeCamera();
  second.gameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::main(world), &first);
  first.SetEnabled(false);
  EXPECT_EQ(Camera::main(world), &second);
  EXPECT_EQ(Camera::allCameras(world), (std::vector<Camera*>{&untagged, &second}));
}

TEST_F(CameraTest, TheViewingCameraIsTheMainOneElseTheOneDrawnOnTop) {
  EXPECT_EQ(Camera::viewing(world), nullptr);
  Camera& low = MakeCamera();
  Camera& high = MakeCamera();
  high.SetDepth(2);
  Camera& level = MakeCamera();
  level.SetDepth(2);
  EXPECT_EQ(Camera::viewing(world), &level) << "of equal depths the later enabled is drawn on top";
  high.SetDepth(3);
  EXPECT_EQ(Camera::viewing(world), &high);
  // The tag outranks depth: this camera was never raised, yet it wins over a depth of 3.
  low.gameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::viewing(world), &low);
}

}  // namespace
