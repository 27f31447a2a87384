/*
 * Tests the sphere panorama in its two mesh forms, a grid set by segments and an icosahedron set
 * by quality. The factories reject values out of range by throwing, while the setters on a living
 * renderer correct them. Once a Step has built the mesh, the tests compare its size and texture
 * points with the renderer's own conversions between angles, texture points and world positions.
 * Those conversions take and return compass pan, so the north setting shifts them.
 */
#include "src/viewer/SphericalPanoRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "tests/viewer/ViewerTest.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using promenade::testing::ExpectThrowWithMessage;
using tavrel::renderers::SphericalPanoRenderer;

class SphericalPanoRendererTest : public promenade::testing::ViewerTest {
 protected:
  engine::Texture2D* texture = &world.Own(std::make_unique<engine::Texture2D>(8, 4));
};

TEST_F(SphericalPanoRendererTest, TheFactoriesRefuseBadValuesWithTheirMessages) {
  // The calls are wrapped in functions so that each one throws inside the check and not while the
  // table is being built. The bad values sit just outside the limits: 3 segments where 4 is the
  // least, and qualities 5 and -1 around the range 0 to 4.
  const struct {
    const char* name;
    std::function<void()> create;
    const char* message;
  } cases[] = {
      {"sphere radius", [&] { SphericalPanoRenderer::CreateSphere(texture, 0.0005f, 64, world); },
       "The radius must be greater than or equal to 0.001."},
      {"sphere segments", [&] { SphericalPanoRenderer::CreateSphere(texture, 10, 3, world); },
       "The segments must be greater than or equal to 4."},
      {"icosahedron radius", [&] { SphericalPanoRenderer::CreateIcosahedron(texture, 0, 2, world); },
       "The radius must be greater than or equal to 0.001."},
      {"icosahedron quality", [&] { SphericalPanoRenderer::CreateIcosahedron(texture, 10, 5, world); },
       "The quality must be in range from 0 to 4."},
      {"icosahedron negative quality", [&] { SphericalPanoRenderer::CreateIcosahedron(texture, 10, -1, world); },
       "The quality must be in range from 0 to 4."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectThrowWithMessage<std::invalid_argument>(c.create, c.message);
  }
  // The check of the values has to come before any object is made, or a refused call would leave a
  // half-made panorama in the World.
  EXPECT_TRUE(world.FindObjectsOfType<SphericalPanoRenderer>().empty()) << "a refused call makes nothing";
  auto& made = SphericalPanoRenderer::CreateIcosahedron(texture, 10, 3, world);
  EXPECT_EQ(made.meshType(), SphericalPanoRenderer::MeshType::icosahedron);
  EXPECT_EQ(made.quality(), 3);
  EXPECT_EQ(made.texture(), texture);
}

TEST_F(SphericalPanoRendererTest, MeshSizesFollowSegmentsAndQuality) {
  auto& grid = SphericalPanoRenderer::CreateSphere(texture, 10, 64, world);
  Step();
  // A grid has one more row and column of vertices than segments, 65 * 65 = 4225, because the seam
  // vertices are doubled.
  EXPECT_EQ(grid.mesh()->vertices().size(), 4225u);
  // GetTriangles returns indices, not triangles: 64 * 64 cells of two triangles with three corners
  // each make 24576.
  EXPECT_EQ(grid.mesh()->GetTriangles(0).size(), 24576u);
  const struct {
    int quality;
    std::size_t vertices, triangles;
  } icosahedra[] = {{0, 12, 20}, {2, 162, 320}};
  for (const auto& c : icosahedra) {
    SCOPED_TRACE(testing::Message() << "quality " << c.quality);
    auto& renderer = SphericalPanoRenderer::CreateIcosahedron(texture, 10, c.quality, world);
    Step();
    const engine::Mesh& mesh = *renderer.mesh();
    EXPECT_EQ(mesh.GetTriangles(0).size(), 3 * c.triangles);
    EXPECT_GE(mesh.vertices().size(), c.vertices) << "seam copies come on top";
    // The limit keeps seam copies below half of the shared vertices, so at quality 2 the mesh must
    // stay under 243. A mesh that shared no vertices would have 960.
    EXPECT_LT(mesh.vertices().size(), c.vertices + c.vertices / 2);
    // Vertices added by splitting an edge would lie inside the sphere unless they were pushed out
    // to the radius.
    for (const Vector3& vertex : mesh.vertices()) EXPECT_NEAR(glm::length(vertex), 10, 1e-3f);
  }
}

// Each vertex's texture point is the one GetUV gives for its direction, on
// the grid and on the icosahedron alike (a seam copy reads one turn on).
TEST_F(SphericalPanoRendererTest, EveryVertexShowsThePictureAtItsOwnDirection) {
  for (bool icosahedron : {false, true}) {
    SCOPED_TRACE(icosahedron ? "icosahedron" : "grid");
    auto& renderer = icosahedron ? SphericalPanoRenderer::CreateIcosahedron(texture, 10, 3, world)
                                 : SphericalPanoRenderer::CreateSphere(texture, 10, 16, world);
    Step();
    const engine::Mesh& mesh = *renderer.mesh();
    for (std::size_t i = 0; i < mesh.vertices().size(); ++i) {
      const Vector3 n = glm::normalize(mesh.vertices()[i]);
      if (std::abs(n.y) > 0.999f) continue;  // a pole has every pan
      float pan = 0, tilt = 0;
      // Mesh vertices are passed as world positions, which holds only while the panorama sits
      // unturned at the origin.
      renderer.GetPanTiltByWorldPosition(mesh.vertices()[i], pan, tilt);
      const Vector2 expected = renderer.GetUV(pan, tilt);
      const Vector2 actual = mesh.uv()[i];
      // The remainder drops whole turns, so a seam copy at 1.02 matches an expected 0.02.
      EXPECT_NEAR(std::remainder(actual.x - expected.x, 1.0f), 0, 1e-3f) << "vertex " << i;
      EXPECT_NEAR(actual.y, expected.y, 1e-3f) << "vertex " << i;
    }
    world.DestroyImmediate(renderer.gameObject());
  }
}

TEST_F(SphericalPanoRendererTest, SettersCorrectOutOfRangeValues) {
  auto& renderer = SphericalPanoRenderer::CreateSphere(texture, 10, 64, world);
  Step();
  // 2 is raised to 4 and the mesh is rebuilt at once, without a Step, to 5 * 5 = 25 vertices. The
  // factory would throw for the same value.
  renderer.SetSegments(2);
  EXPECT_EQ(renderer.segments(), 4);
  EXPECT_EQ(renderer.mesh()->vertices().size(), 25u);
  renderer.SetQuality(7);
  EXPECT_EQ(renderer.quality(), 4);
  renderer.SetRadius(0);
  EXPECT_EQ(renderer.radius(), SphericalPanoRenderer::minRadius);
}

TEST_F(SphericalPanoRendererTest, ConversionsWorkInCompassPan) {
  auto& renderer = SphericalPanoRenderer::CreateSphere(texture, 10, 64, world);
  Step();
  renderer.pano()->SetNorthPan(30);
  const Vector2 uv = renderer.GetUV(0, 0);
  // Compass pan 0 with north 30 is local pan 30, and the picture's middle is local pan 0, so x is
  // 0.5 + 30 / 360 = 0.5833.
  EXPECT_NEAR(uv.x, 0.5833f, 1e-4f);
  EXPECT_NEAR(uv.y, 0.5f, 1e-4f);
  float pan = 0, tilt = 0;
  // The way back: x 0.75 is a quarter turn right of the middle, local pan 90, less north 30 gives
  // 60. For tilt the height covers 180 degrees, so (0.75 - 0.5) * 180 = 45.
  EXPECT_TRUE(renderer.GetPanTiltByUV({0.75f, 0.75f}, pan, tilt));
  EXPECT_NEAR(pan, 60, 1e-3f);
  EXPECT_NEAR(tilt, 45, 1e-3f);
  // Compass pan 60 with north 30 is local pan 90: +x.
  promenade::testing::ExpectNear(renderer.GetWorldPosition(60, 0), {10, 0, 0});
  // ConversionPan goes from local to compass pan, 90 - 30 = 60.
  EXPECT_NEAR(renderer.ConversionPan(90), 60, 1e-4f);
}

}  // namespace
