/*
 * Checks two components that make extra cameras follow the Pano's field of view. MultiCamera
 * copies the field of view to its cameras and can move them along their own directions as the zoom
 * changes; OrthographicCameras turns it into an orthographic size. Both react inside SetFov, with
 * no frame stepped between the call and the checks. The last test shows a Pano setting up an
 * OrthographicCameras by itself when its projection field asks for one.
 */
#include <gtest/gtest.h>

#include "engine/physics/PhysicsRaycaster.h"
#include "engine/reflect/Reflect.h"
#include "src/viewer/MultiCamera.h"
#include "src/viewer/OrthographicCameras.h"
#include "tests/viewer/ViewerTest.h"

namespace {

using tavrel::plugins::MultiCamera;
using tavrel::plugins::OrthographicCameras;

class MultiCameraTest : public promenade::testing::ViewerTest {
 protected:
  engine::Camera& Eye(engine::Transform& parent, engine::Vector3 at) {
    auto& eye = world.CreateGameObject("Eye", &parent).AddComponent<engine::Camera>();
    eye.transform().SetLocalPosition(at);
    return eye;
  }
  // Members are initialised in the order they are declared, so panorama has to stay above pano,
  // which is taken from it.
  tavrel::renderers::CubeFacesPanoRenderer& panorama = MakePanorama();
  tavrel::Pano& pano = *panorama.pano();
};

TEST_F(MultiCameraTest, TheRigFollowsTheFieldOfViewAndSlidesItsCamerasWithTheZoom) {
  auto& container = world.CreateGameObject("Rig");
  container.AddComponent<engine::Camera>();
  engine::Camera& left = Eye(container.transform(), {-1, 0, 0});
  engine::Camera& right = Eye(container.transform(), {0, 0, 2});
  auto& rig = panorama.gameObject().AddComponent<MultiCamera>();
  rig.itemsType = MultiCamera::ItemsType::childsOfGameObject;
  rig.camerasContainer = &container;
  rig.updateDistance = true;
  Step();
  ASSERT_EQ(rig.cameras.size(), 2u) << "the container's own camera is left out";
  EXPECT_NE(left.GetComponent<engine::PhysicsRaycaster>(), nullptr);
  // Distance runs linearly from 0.05 at field of view 5 to 0.5 at 60; 32.5 is halfway, hence
  // 0.275.
  const struct {
    float fov, distance;
  } cases[] = {{5, 0.05f}, {60, 0.5f}, {32.5f, 0.275f}};
  for (const auto& c : cases) {
    pano.SetFov(c.fov);
    EXPECT_FLOAT_EQ(right.fieldOfView(), c.fov);
    promenade::testing::ExpectNear(left.transform().localPosition(), {-c.distance, 0, 0});
    // The direction of the local position is kept and its length replaced: (0, 0, 2) becomes (0,
    // 0, 0.5) at 60, whatever distance the camera started with.
    promenade::testing::ExpectNear(right.transform().localPosition(), {0, 0, c.distance});
  }
}

TEST_F(MultiCameraTest, OrthographicCamerasTakeASizeFromTheFieldOfView) {
  engine::Camera& eye = Eye(panorama.transform(), {0, 0, 0});
  eye.SetFieldOfView(50);
  auto& rig = panorama.gameObject().AddComponent<OrthographicCameras>();
  rig.cameras = {&eye};
  const struct {
    float fov, size;
  } cases[] = {{5, 0.5f}, {60, 5}, {32.5f, 2.75f}};
  for (const auto& c : cases) {
    pano.SetFov(c.fov);
    EXPECT_FLOAT_EQ(eye.orthographicSize(), c.size) << c.fov;
  }
  // The camera's own field of view is left as it was set.
  EXPECT_FLOAT_EQ(eye.fieldOfView(), 50);
}

TEST_F(MultiCameraTest, AViewpointThatMakesAnOrthographicCameraMakesItFollowTheFieldOfView) {
  // Created inactive, so the projection field can be read in before the Pano starts and makes its
  // camera; activating it first would start it with the default.
  auto& object = world.CreateGameObject("Flat", nullptr, false);
  auto& flat = object.AddComponent<tavrel::Pano>();
  engine::Problems problems;
  engine::reflect::ReadContext context(problems);
  engine::reflect::Registry::Instance().ClassOf(flat)->ReadFields(flat, engine::Json{{"_newCameraProjection", "orthographic"}},
                                                                  context);
  context.Finish();
  object.SetActive(true);
  Step();
  auto* rig = object.GetComponent<OrthographicCameras>();
  ASSERT_NE(rig, nullptr);
  ASSERT_EQ(rig->cameras.size(), 1u);
  // The rig must hold the very camera the Pano looks through, since resizing another would not
  // change the view.
  EXPECT_EQ(rig->cameras.front().get(), flat.activeCamera());
  flat.SetFov(5);
  EXPECT_FLOAT_EQ(flat.activeCamera()->orthographicSize(), 0.5f);
}

}  // namespace
