/*
 * Covers the cube a panorama is drawn on: how it is built, rebuilt, replaced and released, and how
 * points on it convert to pan and tilt. Started makes a renderer, attaches counters and steps one
 * frame, in which the mesh object, collider and materials come into being. World positions and
 * angles convert directly into each other, while screen points go through a ray against the
 * collider, so these conversions need a started renderer and an active mesh object. Later tests
 * hold Ref handles, which turn false when their object is destroyed.
 */
#include "src/viewer/PanoRenderer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/render/ShaderLibrary.h"
#include "src/viewer/CubeFacesPanoRenderer.h"
#include "tests/viewer/ViewerTest.h"

namespace {

using engine::Quaternion;
using engine::Ray;
using engine::Vector3;
using promenade::testing::ExpectNear;
using tavrel::Pano;
using tavrel::renderers::CubeFacesPanoRenderer;
using tavrel::renderers::PanoRenderer;

class PanoRendererTest : public promenade::testing::ViewerTest {
 protected:
  CubeFacesPanoRenderer& Started() {
    // The renderer must not have started yet, or OnStart would fire before the handler below is
    // attached.
    CubeFacesPanoRenderer& renderer = MakePanorama(false);
    renderer.OnStart.Add([this] { ++starts; });
    renderer.OnUpdate.Add([this] { ++updates; });
    Step();
    return renderer;
  }
  int starts = 0, updates = 0;
};

TEST_F(PanoRendererTest, ARendererBringsItsPanoAndAnObjectTakesOneOfEach) {
  engine::GameObject& object = world.CreateGameObject("Panorama");
  auto& renderer = object.AddComponent<CubeFacesPanoRenderer>();
  ASSERT_NE(object.GetComponent<Pano>(), nullptr);
  EXPECT_EQ(renderer.pano(), object.GetComponent<Pano>());
  EXPECT_THROW(object.AddComponent<Pano>(), std::logic_error);
  EXPECT_THROW(object.AddComponent<CubeFacesPanoRenderer>(), std::logic_error);
  // The two refused adds must leave nothing behind in the component list.
  EXPECT_EQ(object.components().size(), 3u);
}

TEST_F(PanoRendererTest, StartMakesThePanoMeshWithAnInwardCubeAndACollidersOwnCopy) {
  CubeFacesPanoRenderer& renderer = Started();
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(updates, 0);
  EXPECT_TRUE(renderer.hasMesh());
  engine::GameObject* object = renderer.meshGameObject();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->name(), "Pano Mesh");
  EXPECT_EQ(object->transform().parent(), &renderer.transform());
  EXPECT_EQ(object->GetComponent<engine::MeshFilter>()->mesh(), renderer.mesh());
  ASSERT_NE(renderer.meshRenderer(), nullptr);

  const engine::Mesh& mesh = *renderer.mesh();
  // Six faces with four corners of their own each; neighbouring faces share no vertices.
  ASSERT_EQ(mesh.vertices().size(), 24u);
  ExpectNear(mesh.bounds().min(), {-5, -5, -5});
  ExpectNear(mesh.bounds().max(), {5, 5, 5});
  // Corner 0 of each face is its top-left seen from the centre.
  const Vector3 topLeft[] = {{-5, 5, -5}, {-5, 5, 5}, {-5, 5, -5}, {5, 5, -5}, {5, 5, 5}, {-5, -5, 5}};
  for (int face = 0; face < 6; ++face) ExpectNear(mesh.vertices()[4 * face], topLeft[face]);
  // Normals point from the corner to the centre: (-5, 5, 5) gives (1, -1, -1) divided by the
  // square root of 3.
  for (std::size_t i = 0; i < 24; ++i) ExpectNear(mesh.normals()[i], -glm::normalize(mesh.vertices()[i]));

  const engine::Mesh* copy = renderer.meshCollider()->sharedMesh();
  ASSERT_NE(copy, nullptr);
  // The collider holds a separate mesh with equal vertices, so it has to be made anew and
  // destroyed along with the visible one.
  EXPECT_NE(copy, &mesh);
  EXPECT_EQ(copy->vertices(), mesh.vertices());
}

// The triangles face the centre: rays from inside hit every face; a ray from
// outside passes through the near face and meets the far one from inside.
TEST_F(PanoRendererTest, TheCubeIsSolidFromInsideOnly) {
  Started();
  for (const Vector3& direction : {Vector3(1, 0, 0), Vector3(-1, 0, 0), Vector3(0, 1, 0), Vector3(0, -1, 0),
                                   Vector3(0, 0, 1), Vector3(0, 0, -1), Vector3(1, 1, 1)}) {
    SCOPED_TRACE(testing::Message() << direction.x << " " << direction.y << " " << direction.z);
    auto hit = engine::Physics::Raycast(world, Ray({0, 0, 0}, direction));
    ASSERT_TRUE(hit);
    // The diagonal ray meets a corner, 5 * sqrt(3), about 8.66 away; the others meet the middle of
    // a face at 5.
    EXPECT_NEAR(glm::length(hit->point), direction == Vector3(1, 1, 1) ? 5 * std::sqrt(3.0f) : 5, 1e-3f);
  }
  auto fromOutside = engine::Physics::Raycast(world, Ray({0, 0, -20}, {0, 0, 1}));
  ASSERT_TRUE(fromOutside);
  // A two-sided cube would have been hit at z = -5.
  EXPECT_NEAR(fromOutside->point.z, 5, 1e-3f);
}

TEST_F(PanoRendererTest, MakingTheMeshAgainRaisesOnUpdateAndKeepsTheMaterials) {
  CubeFacesPanoRenderer& renderer = Started();
  // A copy of the list, kept to show that rebuilding does not replace the materials with new ones.
  const auto materials = renderer.materials;
  engine::Ref<engine::Mesh> first = renderer.mesh();
  renderer.CreateMesh();
  // The first mesh counts as the start; any later one raises OnUpdate instead, even when nothing
  // about it changed.
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(updates, 1);

  renderer.SetSize({20, 20, 20});
  EXPECT_EQ(updates, 2);
  EXPECT_FALSE(first) << "the old mesh is destroyed";
  EXPECT_NE(renderer.mesh(), nullptr);
  EXPECT_EQ(renderer.materials, materials);
  EXPECT_EQ(renderer.meshRenderer()->sharedMaterials(), materials);
  // Size is the full edge length, so 20 reaches 10 from the centre, and pan 0, tilt 0 moves out to
  // z = 10 with it.
  ExpectNear(renderer.mesh()->bounds().max(), {10, 10, 10});
  ExpectNear(renderer.GetWorldPosition(0, 0), {0, 0, 10});
  EXPECT_EQ(renderer.transform().childCount(), 2) << "camera and one mesh object";
}

TEST_F(PanoRendererTest, AnExistingPanoMeshChildIsReused) {
  engine::GameObject& object = world.CreateGameObject("Panorama");
  // Found by its name and parent; it has to exist before the renderer starts.
  engine::GameObject& prepared = world.CreateGameObject("Pano Mesh", &object.transform());
  prepared.transform().SetLocalScale({2, 2, 2});
  auto& renderer = object.AddComponent<CubeFacesPanoRenderer>();
  Step();
  EXPECT_EQ(renderer.meshGameObject(), &prepared);
  int meshObjects = 0;
  for (int i = 0; i < object.transform().childCount(); ++i)
    meshObjects += object.transform().GetChild(i).gameObject().name() == "Pano Mesh";
  EXPECT_EQ(meshObjects, 1);
}

TEST_F(PanoRendererTest, WorldPositionsAndAnglesOfThePartsExamplePoints) {
  CubeFacesPanoRenderer& renderer = Started();
  ExpectNear(renderer.GetWorldPosition(0, 0), {0, 0, 5});
  ExpectNear(renderer.GetWorldPosition(90, 0), {5, 0, 0});
  // Positions lie on the cube, not on a sphere: at pan 45 the point is on the vertical edge, about
  // 7.07 from the centre.
  ExpectNear(renderer.GetWorldPosition(45, 0), {5, 0, 5});
  ExpectNear(renderer.GetWorldPosition(0, 90), {0, 5, 0});

  struct Case {
    Vector3 point;
    float pan, tilt;
  };
  // Pan fits 90 - atan2(z, x), which runs from -90 up to but not including 270. That is why (-5,
  // 0, 0) gives -90 and (0, 0, -5) gives 180. Straight up, x and z are both 0 and pan comes out as
  // 90.
  const Case cases[] = {
      {{0, 0, 5}, 0, 0}, {{5, 0, 0}, 90, 0}, {{-5, 0, 0}, -90, 0}, {{0, 0, -5}, 180, 0},
      {{0, 5, 5}, 0, 45}, {{0, -5, 5}, 0, -45}, {{0, 5, 0}, 90, 90},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << " " << c.point.y << " " << c.point.z);
    float pan = -1, tilt = -1;
    renderer.GetPanTiltByWorldPosition(c.point, pan, tilt);
    // Compared as plain numbers, so an answer of 270 in place of -90 would fail.
    EXPECT_NEAR(pan, c.pan, 1e-3f);
    EXPECT_NEAR(tilt, c.tilt, 1e-3f);
  }
}

TEST_F(PanoRendererTest, AnglesRoundTripThroughTheCubeOfATurnedPanorama) {
  CubeFacesPanoRenderer& renderer = Started();
  for (const Quaternion& turn : {Quaternion::identity(), Quaternion::Euler(10, 35, 5)}) {
    // The angles belong to the panorama, so turning its object must cancel out between the two
    // conversions.
    renderer.transform().SetLocalRotation(turn);
    // Pan covers the range the conversion returns, ending before 270. Tilt stops at 80 either way
    // because pan is lost at the poles.
    for (float pan = -90; pan < 270; pan += 37.5f)
      for (float tilt = -80; tilt <= 80; tilt += 20) {
        SCOPED_TRACE(testing::Message() << "pan " << pan << " tilt " << tilt);
        float p, t;
        renderer.GetPanTiltByWorldPosition(renderer.GetWorldPosition(pan, tilt), p, t);
        EXPECT_NEAR(p, pan, 1e-2f);
        EXPECT_NEAR(t, tilt, 1e-2f);
      }
  }
}

TEST_F(PanoRendererTest, ScreenPointsMapToTheAnglesSeenThere) {
  CubeFacesPanoRenderer& renderer = Started();
  Pano& pano = *renderer.pano();
  pano.LookAt(30, 10);
  float pan = 0, tilt = 0;
  // The centre of the screen has to show exactly what LookAt aimed at.
  ASSERT_TRUE(renderer.GetPanTiltByScreenPosition(center(), pan, tilt));
  EXPECT_NEAR(pan, 30, 1e-2f);
  EXPECT_NEAR(tilt, 10, 1e-2f);

  const Vector3 screen = renderer.GetScreenPosition(30, 10);
  EXPECT_NEAR(screen.x, center().x, 0.05f);
  EXPECT_NEAR(screen.y, center().y, 0.05f);
  // A positive z means the point lies in front of the camera; a point behind it could otherwise
  // have similar x and y.
  EXPECT_GT(screen.z, 0);

  // A point right of the centre shows a larger pan.
  ASSERT_TRUE(renderer.GetPanTiltByScreenPosition(center().x + 200, center().y, pan, tilt));
  EXPECT_GT(pan, 30);
  // Going back from the angles must return to the same pixel, which ties the two directions of the
  // conversion together away from the centre too.
  const Vector3 back = renderer.GetScreenPosition(pan, tilt);
  EXPECT_NEAR(back.x, center().x + 200, 0.05f);
}

TEST_F(PanoRendererTest, AScreenPointOverNothingGivesFalseAndZeroAngles) {
  CubeFacesPanoRenderer& renderer = Started();
  renderer.pano()->LookAt(30, 10);
  // Switching the mesh object off takes its collider along, so the ray finds nothing to hit.
  renderer.meshGameObject()->SetActive(false);
  // Starting at 5 shows that a miss really writes zeros and does not just leave the arguments
  // alone.
  float pan = 5, tilt = 5;
  EXPECT_FALSE(renderer.GetPanTiltByScreenPosition(center(), pan, tilt));
  EXPECT_EQ(pan, 0);
  EXPECT_EQ(tilt, 0);
}

TEST_F(PanoRendererTest, AStillViewWritesNoTransform) {
  CubeFacesPanoRenderer& renderer = Started();
  Pano& pano = *renderer.pano();
  pano.LookAt(30, 10);
  engine::Transform& camera = pano.activeCamera()->transform();
  // The flag stays set until someone clears it, so it is reset after LookAt to catch just the
  // writes that follow.
  camera.hasChanged = false;
  pano.UpdateRotation();
  EXPECT_FALSE(camera.hasChanged);
  // The counterpart: a real change must reach the camera at once, without a frame.
  pano.SetPan(31);
  EXPECT_TRUE(camera.hasChanged);
}

TEST_F(PanoRendererTest, NoShaderMeansTheDefaultShader) {
  CubeFacesPanoRenderer& renderer = Started();
  engine::Shader* unlit = engine::ShaderLibrary::Of(world).Find("Unlit/Texture");
  ASSERT_NE(unlit, nullptr);
  EXPECT_EQ(renderer.shader(), unlit);
  engine::Shader* blend = engine::ShaderLibrary::Of(world).Find("Promenade/PanoramaBlend");
  renderer.SetShader(blend);
  EXPECT_EQ(renderer.shader(), blend);
  // Null is a request for the default, so shader() does not return null afterwards.
  renderer.SetShader(nullptr);
  EXPECT_EQ(renderer.shader(), unlit);
}

TEST_F(PanoRendererTest, DestroyingTheRendererReleasesItsMeshes) {
  CubeFacesPanoRenderer& renderer = Started();
  // The handles are taken before the destruction, as the renderer cannot be asked for them later.
  engine::Ref<engine::Mesh> mesh = renderer.mesh();
  engine::Ref<engine::Mesh> copy = renderer.meshCollider()->sharedMesh();
  engine::Ref<engine::Material> material = renderer.materials[0];
  world.Destroy(renderer.gameObject());
  // Destroy takes effect as the world steps, so the handles are checked after a frame. Mesh,
  // collider copy and material all belong to the renderer and must go with it.
  Step();
  EXPECT_FALSE(mesh);
  EXPECT_FALSE(copy);
  EXPECT_FALSE(material);
}

}  // namespace
