/*
 * Checks a panorama drawn on the inside of a cylinder: the limits on its shape, the camera
 * movement for a pan and tilt, and the layout of its vertices and UVs. The first step builds the
 * mesh and the pano that the later calls use.
 */
#include "src/viewer/CylindricalPanoRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "src/viewer/Pano.h"
#include "tests/viewer/ViewerTest.h"

namespace {

using engine::Vector3;
using promenade::testing::ExpectNear;
using promenade::testing::ExpectThrowWithMessage;
using tavrel::renderers::CylindricalPanoRenderer;

class CylindricalPanoRendererTest : public promenade::testing::ViewerTest {
 protected:
  engine::Texture2D* texture = &world.Own(std::make_unique<engine::Texture2D>(8, 2));
};

TEST_F(CylindricalPanoRendererTest, TheFactoryRefusesBadValuesWithTheirMessages) {
  ExpectThrowWithMessage<std::invalid_argument>([&] { CylindricalPanoRenderer::Create(texture, 0.00005f, 10, 16, world); },
                                                "The radius must be greater than or equal to 0.0001.");
  for (int sides : {2, 1025})
    ExpectThrowWithMessage<std::invalid_argument>([&] { CylindricalPanoRenderer::Create(texture, 10, 10, sides, world); },
                                                  "The sides must be in range from 3 to 1024.");
  auto& renderer = CylindricalPanoRenderer::Create(texture, 10, 10, 3, world);
  Step();
  // Three sides need four columns of two vertices, because the seam column is stored twice with
  // different UVs; three quads give 18 indices.
  EXPECT_EQ(renderer.mesh()->vertices().size(), 8u);
  EXPECT_EQ(renderer.mesh()->GetTriangles(0).size(), 18u);
  // Unlike Create, the setter clamps: 2000 becomes 1024, and 1025 columns of two vertices make
  // 2050.
  renderer.SetSides(2000);
  EXPECT_EQ(renderer.sides(), 1024);
  EXPECT_EQ(renderer.mesh()->vertices().size(), 2050u);
}

// Pan 90 looks along +z; the tilt lifts the camera instead of pitching it.
TEST_F(CylindricalPanoRendererTest, TheViewTurnsByPanAndRisesByTilt) {
  auto& renderer = CylindricalPanoRenderer::Create(texture, 10, 10, 16, world);
  Step();
  tavrel::Pano& pano = *renderer.pano();
  pano.LookAt(90, 90);
  const engine::Transform& camera = pano.activeCamera()->transform();
  ExpectNear(camera.forward(), {0, 0, 1});
  // Tilt scales half the height: with height 10, a tilt of 90 gives 5, -45 gives -2.5 and 36 gives
  // 2.
  ExpectNear(camera.localPosition(), {0, 5, 0});
  pano.LookAt(180, -45);
  ExpectNear(camera.forward(), {1, 0, 0});
  ExpectNear(camera.localPosition(), {0, -2.5f, 0});
  // A point's angles and an angle's point agree, the height included.
  ExpectNear(renderer.GetWorldPosition(180, 36), {10, 2, 0});
  float pan = 0, tilt = 0;
  renderer.GetPanTiltByWorldPosition({10, 2, 0}, pan, tilt);
  EXPECT_NEAR(pan, 180, 1e-3f);
  EXPECT_NEAR(tilt, 36, 1e-3f);
}

TEST_F(CylindricalPanoRendererTest, ThePictureWrapsFromRightToLeftAroundTheAxis) {
  auto& renderer = CylindricalPanoRenderer::Create(texture, 10, 10, 4, world);
  Step();
  const engine::Mesh& mesh = *renderer.mesh();
  // Vertex 2k at angle 90k about the axis, from +x towards +z.
  ExpectNear(mesh.vertices()[0], {10, 5, 0});
  ExpectNear(mesh.vertices()[3], {0, -5, 10});
  EXPECT_EQ(mesh.uv()[0], engine::Vector2(1, 1));
  // Vertex 3 is the lower one of column 1, so u is 1 - 1/4 = 0.75. Vertex 8 starts the last
  // column, where u reaches 0.
  EXPECT_EQ(mesh.uv()[3], engine::Vector2(0.75f, 0));
  EXPECT_EQ(mesh.uv()[8], engine::Vector2(0, 1));
}

}  // namespace
