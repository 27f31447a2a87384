// Drawing into an offscreen picture and sampling it like a texture.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Gl.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Shader.h"
#include "tests/support/ColorMatcher.h"
#include "tests/support/RenderTest.h"

namespace {

using engine::Color;
using promenade::testing::LooksLike;

class RenderTargetTest : public promenade::testing::RenderTest {
 protected:
  // Draws the target over the whole screen, without blending.
  void Show(engine::RenderTarget& target) {
    engine::Mesh quad;
    // The corners are already in clip space, which is why the identity matrix is enough. The quad
    // fills whatever viewport is current, so callers set the full screen first.
    quad.SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
    quad.SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    quad.SetTriangles({0, 2, 1, 0, 3, 2}, 0);  // facing the viewer
    engine::Material material(engine::Shader::Find("Unlit/Texture"));
    material.SetMainTexture(&target);
    // Blue is used by neither target, so a quad that was not drawn cannot pass for a right result.
    renderer->ClearArea(0, 0, kSize, kSize, Color::blue());
    glDisable(GL_DEPTH_TEST);
    renderer->DrawMesh(quad, 0, material, engine::Matrix4(1.0f));
    // Depth testing is switched back on because it is global GL state that later drawing would
    // inherit.
    glEnable(GL_DEPTH_TEST);
  }
  static std::array<int, 4> Viewport() {
    std::array<int, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    return viewport;
  }
};

TEST_F(RenderTargetTest, DrawsIntoItsPictureAndGivesBackTheScreensViewport) {
  engine::RenderTarget target(16, 8);
  // An odd rectangle, so that Unbind can only match it by restoring what Bind found, not by
  // setting a default.
  glViewport(3, 5, 20, 30);
  target.Bind();
  EXPECT_EQ(Viewport(), (std::array<int, 4>{0, 0, 16, 8}));
  renderer->ClearArea(0, 0, 16, 8, Color::red());
  // Covers the left 8 of 16 columns. Stretched over the screen, x = 10 must then show green and x
  // = 54 red.
  renderer->ClearArea(0, 0, 8, 8, Color::green());
  target.Unbind();
  EXPECT_EQ(Viewport(), (std::array<int, 4>{3, 5, 20, 30}));

  glViewport(0, 0, kSize, kSize);
  Show(target);
  EXPECT_THAT(renderer->ReadPixel(10, 32), LooksLike(Color::green()));
  EXPECT_THAT(renderer->ReadPixel(54, 32), LooksLike(Color::red()));
}

TEST_F(RenderTargetTest, AResizedTargetStartsTransparentAtItsNewSize) {
  engine::RenderTarget target(4, 4);
  target.Bind();
  renderer->ClearArea(0, 0, 4, 4, Color::red());
  target.Unbind();
  target.Resize(32, 2);
  EXPECT_EQ(target.width(), 32);
  EXPECT_EQ(target.height(), 2);
  target.Bind();
  EXPECT_EQ(Viewport(), (std::array<int, 4>{0, 0, 32, 2}));
  target.Unbind();
  Show(target);
  // Transparent black drawn without blending reads as black. Red would mean the old contents
  // survived, blue that nothing was drawn.
  EXPECT_THAT(renderer->ReadPixel(32, 32), LooksLike(Color::black()));
}

}  // namespace
