/*
 * Casts rays at box and mesh colliders and checks which are hit, where, and in what order. Most
 * tests build their objects through the fixture's two helpers and then call Physics directly with
 * a ray, an optional distance limit and a layer mask. The last one starts from a screen point
 * instead, where a camera's rectangle and culling mask decide what the ray can meet. Expected
 * points follow from the shapes: the panorama cube's faces lie 5 units from its centre, and a
 * default box reaches half a unit each way.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "tests/support/PanoramaCube.h"
#include "tests/support/WorldTest.h"

namespace {

using engine::BoxCollider;
using engine::GameObject;
using engine::MeshCollider;
using engine::Physics;
using engine::Quaternion;
using engine::Ray;
using engine::Vector3;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class PhysicsTest : public promenade::testing::WorldTest {
 protected:
  // The mesh is handed to the world to own, because the collider is given only a pointer to it.
  MeshCollider& PanoramaCube(const std::string& name = "Pano Mesh") {
    GameObject& object = world.CreateGameObject(name);
    MeshCollider& collider = object.AddComponent<MeshCollider>();
    collider.SetSharedMesh(&world.Own(promenade::testing::PanoramaCube()));
    return collider;
  }
  // The position is the centre of the box, so one at z = 3 with the default size has its front
  // face at 2.5.
  BoxCollider& Box(const std::string& name, const Vector3& position, const Vector3& size = {1, 1, 1}) {
    GameObject& object = world.CreateGameObject(name);
    object.transform().SetLocalPosition(position);
    BoxCollider& box = object.AddComponent<BoxCollider>();
    box.SetSize(size);
    return box;
  }
};

TEST_F(PhysicsTest, RaysFromTheCentreHitTheInsideOfThePanoramaCube) {
  MeshCollider& cube = PanoramaCube();
  const struct {
    Vector3 direction, point, normal;
  } cases[] = {
      {{0, 0, 1}, {0, 0, 5}, {0, 0, -1}},  {{1, 0, 0}, {5, 0, 0}, {-1, 0, 0}},  {{0, 1, 0}, {0, 5, 0}, {0, -1, 0}},
      {{0, -1, 0}, {0, -5, 0}, {0, 1, 0}}, {{-1, 0, 0}, {-5, 0, 0}, {1, 0, 0}}, {{1, 0, 1}, {5, 0, 5}, {-1, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "towards (" << c.direction.x << ", " << c.direction.y << ", " << c.direction.z << ")");
    auto hit = Physics::Raycast(world, Ray({0, 0, 0}, c.direction));
    ASSERT_TRUE(hit);
    ExpectNear(hit->point, c.point);
    // The direction (1, 0, 1) is not of unit length, yet the distance is in world units: the
    // length of (5, 0, 5), about 7.07.
    EXPECT_NEAR(hit->distance, glm::length(c.point), 1e-4f);
    EXPECT_EQ(hit->collider, &cube);
    // The diagonal ray meets the edge shared by two faces, and either normal would be right, so it
    // is not compared.
    if (c.direction.x == 0 || c.direction.z == 0) ExpectNear(hit->normal, c.normal);
  }
}

TEST_F(PhysicsTest, RaysThatMeetNothingFacingThemMiss) {
  PanoramaCube();
  Box("Box", {0, 0, 20});
  // Away from everything; into the cube from outside, where its near face
  // looks away (the far one, seen from inside, would be hit); short of a face.
  EXPECT_FALSE(Physics::Raycast(world, Ray({0, 30, 0}, {0, 1, 0})));
  // 30 units from z = -30 end at the centre, beyond the near face at -5 but before the far one at
  // 5.
  EXPECT_FALSE(Physics::Raycast(world, Ray({0, 0, -30}, {0, 0, 1}), 30));
  // The far face is 35 units away, so 36 reaches it; the box's front at 19.5 is out of range, so
  // the hit must be the cube.
  EXPECT_TRUE(Physics::Raycast(world, Ray({0, 0, -30}, {0, 0, 1}), 36));
  EXPECT_FALSE(Physics::Raycast(world, Ray({0, 0, 0}, {0, 0, 1}), 4.9f));
}

TEST_F(PhysicsTest, TheNearestOfTwoCollidersWins) {
  // Both orders of creation are tried, so a raycast that merely returned the first collider made
  // would fail one pass.
  for (bool nearFirst : {true, false}) {
    SCOPED_TRACE(nearFirst ? "near one made first" : "far one made first");
    BoxCollider* near = nullptr;
    BoxCollider* far = nullptr;
    if (nearFirst) near = &Box("Near", {0, 0, 3});
    far = &Box("Far", {0, 0, 6});
    if (!nearFirst) near = &Box("Near", {0, 0, 3});
    auto hit = Physics::Raycast(world, Ray({0, 0, 0}, {0, 0, 1}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, near);
    ExpectNear(hit->point, {0, 0, 2.5f});
    ExpectNear(hit->normal, {0, 0, -1});
    auto all = Physics::RaycastAll(world, Ray({0, 0, 0}, {0, 0, 1}));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, near);
    EXPECT_EQ(all[1].collider, far);
    // Removed at once, so that the next pass sees only its own two boxes.
    world.DestroyImmediate(near->gameObject());
    world.DestroyImmediate(far->gameObject());
  }
}

TEST_F(PhysicsTest, CollidersAreTestedWhereTheirObjectsAre) {
  // Rotated, scaled and moved with its parent.
  GameObject& parent = world.CreateGameObject("Parent");
  parent.transform().SetLocalPosition({10, 0, 0});
  BoxCollider& box = Box("Box", {0, 0, 0});
  // With false the local position is kept, so the box lands on the parent at x = 10, in the path
  // of the ray below.
  box.transform().SetParent(&parent.transform(), false);
  box.transform().SetLocalRotation(Quaternion::Euler(0, 45, 0));
  box.transform().SetLocalScale({2, 2, 2});
  auto hit = Physics::Raycast(world, Ray({10, 0, -10}, {0, 0, 1}));
  ASSERT_TRUE(hit);
  // Scale 2 makes the half side 1, so the corner lies sqrt(2), about 1.414, from the centre and
  // the ray travels about 8.586.
  EXPECT_NEAR(hit->point.z, -std::sqrt(2.0f), 1e-4f);  // the corner of a 2-unit box turned 45 degrees
  EXPECT_NEAR(hit->distance, 10 - std::sqrt(2.0f), 1e-4f);

  // A mirrored panorama cube is still hit from inside.
  MeshCollider& cube = PanoramaCube();
  // A negative scale on one axis reverses the winding of the triangles, so the test for which side
  // faces the ray has to allow for it.
  cube.transform().SetLocalScale({-1, 1, 1});
  auto inside = Physics::Raycast(world, Ray({0, 0, 0}, {0, 0, 1}));
  ASSERT_TRUE(inside);
  ExpectNear(inside->point, {0, 0, 5});
}

TEST_F(PhysicsTest, OnlyEnabledCollidersOnTheMaskedLayersCount) {
  BoxCollider& box = Box("Box", {0, 0, 3});
  const Ray ray({0, 0, 0}, {0, 0, 1});
  box.SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast(world, ray));
  box.SetEnabled(true);
  box.gameObject().SetActive(false);
  EXPECT_FALSE(Physics::Raycast(world, ray));
  box.gameObject().SetActive(true);
  box.gameObject().SetLayer(Physics::kIgnoreRaycastLayer);
  EXPECT_FALSE(Physics::Raycast(world, ray));
  // The default mask leaves this layer out; ~0 has every layer's bit set and brings the box back.
  EXPECT_TRUE(Physics::Raycast(world, ray, Physics::kInfinity, ~0));
  box.gameObject().SetLayer(8);
  // A mask holds one bit per layer, so bit 9 does not admit a box on layer 8.
  EXPECT_FALSE(Physics::Raycast(world, ray, Physics::kInfinity, 1 << 9));
  EXPECT_TRUE(Physics::Raycast(world, ray, Physics::kInfinity, 1 << 8));
  // A ray that starts inside a box does not hit it.
  EXPECT_FALSE(Physics::Raycast(world, Ray({0, 0, 3}, {0, 0, 1})));
}

TEST_F(PhysicsTest, RaycasterFindsEverythingUnderAScreenPointNearestFirst) {
  engine::Screen::Of(world).SetSize(200, 100);
  GameObject& eye = world.CreateGameObject("Tavrel Camera");
  engine::Camera& camera = eye.AddComponent<engine::Camera>();
  camera.SetRect({0.5f, 0, 0.5f, 1});  // the right half of the screen
  auto& raycaster = eye.AddComponent<engine::PhysicsRaycaster>();
  EXPECT_EQ(raycaster.eventCamera(), &camera);
  MeshCollider& cube = PanoramaCube();
  BoxCollider& hotspot = Box("HotSpot", {0, 0, 4});
  // At z = 3 this box stands in front of the hotspot, so it would come first if the culling mask
  // below were not applied.
  Box("Hidden", {0, 0, 3}).gameObject().SetLayer(8);
  camera.SetCullingMask(~(1 << 8));

  // The camera covers x from 100 to 200, so (150, 50) is its centre and the ray runs straight
  // ahead. It meets the hotspot at 3.5 and then the cube's face at 5.
  auto hits = raycaster.RaycastAll({150, 50});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider, &hotspot);
  EXPECT_EQ(hits[1].collider, &cube);
  EXPECT_TRUE(raycaster.RaycastAll({50, 50}).empty());  // outside the camera's part of the screen
}

}  // namespace
