/*
 * Checks the mesh that a TextMesh makes from its text: where it lies around the origin, how its
 * size is set, and that it is renewed when the text changes. The first tests look at vertices
 * alone and draw nothing; the last one draws a label through a camera and reads pixels back.
 * Asking the label for its mesh gives the current state at once, while the mesh held by its
 * MeshFilter is looked at after a frame step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextMesh.h"
#include "tests/support/RenderTest.h"
#include "tests/support/WorldTest.h"

namespace {

using engine::Vector3;
using engine::ui::TextAnchor;
using engine::ui::TextMesh;

struct Extent {
  // Starts inside out, so the first vertex replaces both bounds; a mesh without vertices leaves
  // them that way.
  Vector3 min{1e9f}, max{-1e9f};
};

Extent ExtentOf(const engine::Mesh& mesh) {
  Extent extent;
  for (const Vector3& v : mesh.vertices()) {
    extent.min = glm::min(extent.min, v);
    extent.max = glm::max(extent.max, v);
  }
  return extent;
}

class TextMeshTest : public promenade::testing::WorldTest {
 protected:
  TextMesh& Label(const std::string& text) {
    auto& label = world.CreateGameObject("Label").AddComponent<TextMesh>();
    label.SetText(text);
    return label;
  }
};

TEST_F(TextMeshTest, TheAnchorSitsAtTheOriginAndTheSizeFollowsTheCharacterSizeAlone) {
  const struct {
    TextAnchor anchor;
    // The share of the text's width / height on that side; the block's height
    // includes the descent, which these letters leave empty.
    float leftOfOrigin, belowOrigin;
  } cases[] = {
      {TextAnchor::UpperLeft, 0, 1},
      {TextAnchor::MiddleCenter, 0.5f, 0.5f},
      {TextAnchor::LowerRight, 1, 0},
  };
  for (const auto& c : cases) {
    TextMesh& label = Label("Fontaine");
    label.anchor = c.anchor;
    const Extent extent = ExtentOf(label.mesh());
    const float width = extent.max.x - extent.min.x, height = extent.max.y - extent.min.y;
    // The distance from the text's left edge to the origin as a share of its width: 0 when the
    // text starts at the origin, 0.5 when it is centred.
    EXPECT_NEAR(-extent.min.x / width, c.leftOfOrigin, 0.1f) << static_cast<int>(c.anchor);
    EXPECT_NEAR(-extent.min.y / height, c.belowOrigin, 0.3f) << static_cast<int>(c.anchor);
    // The text is flat, so all its vertices lie in the plane z = 0.
    EXPECT_EQ(extent.min.z, 0);
    EXPECT_EQ(extent.max.z, 0);
  }
  TextMesh& label = Label("Fontaine");
  const float width = ExtentOf(label.mesh()).max.x - ExtentOf(label.mesh()).min.x;
  // The font size may shift the width slightly but must not scale it; only the character size,
  // doubled below, does that.
  label.fontSize = 96;
  EXPECT_NEAR(ExtentOf(label.mesh()).max.x - ExtentOf(label.mesh()).min.x, width, width * 0.05f);
  label.characterSize *= 2;
  EXPECT_NEAR(ExtentOf(label.mesh()).max.x - ExtentOf(label.mesh()).min.x, 2 * width, width * 0.1f);
}

TEST_F(TextMeshTest, TheMeshFollowsTheTextBeforeTheFrameIsDrawn) {
  TextMesh& label = Label("ab");
  Step();
  // The test adds neither a filter nor a renderer: they come with the TextMesh.
  auto* filter = label.GetComponent<engine::MeshFilter>();
  ASSERT_NE(filter, nullptr);
  ASSERT_NE(label.GetComponent<engine::MeshRenderer>(), nullptr);
  // Two letters with four corners each.
  EXPECT_EQ(filter->mesh()->vertices().size(), 8u);
  label.SetText("abc d");
  Step();
  EXPECT_EQ(filter->mesh()->vertices().size(), 16u) << "four quads: a space draws nothing";
  label.SetText("");
  Step();
  // Empty text must clear the old quads, or the last text would stay on the screen.
  EXPECT_TRUE(filter->mesh()->vertices().empty());
}

class TextMeshRenderTest : public promenade::testing::RenderTest {};

// A camera at the origin looking along +z at a label two units ahead that
// faces the same way: the text reads from left to right, in its colour.
TEST_F(TextMeshRenderTest, ALabelAheadReadsLeftToRightInItsColour) {
  auto& eye = world.CreateGameObject("Camera").AddComponent<engine::Camera>();
  eye.SetBackgroundColor(engine::Color::black());
  auto& label = world.CreateGameObject("Label").AddComponent<TextMesh>();
  label.transform().SetPosition({0, 0, 2});
  // It leaves no gaps as a letter would, so a pixel just beside the centre is sure to fall on it.
  label.SetText("\u2588");  // a full block
  label.anchor = TextAnchor::MiddleLeft;
  label.characterSize = 0.5f;
  label.color = engine::Color{1, 0, 0, 1};
  // The step brings the mesh up to date; the frame is drawn after it.
  Step();
  renderer->DrawFrame();
  // The label starts at the centre of the picture, so 6 pixels to the right must be red and 6 to
  // the left background. Mirrored text would swap the two.
  const engine::Color right = renderer->ReadPixel(kSize / 2 + 6, kSize / 2);
  const engine::Color left = renderer->ReadPixel(kSize / 2 - 6, kSize / 2);
  EXPECT_GT(right.r, 0.9f);
  EXPECT_LT(right.g, 0.1f);
  EXPECT_LT(left.r, 0.1f) << "anchored on its left, the text lies right of the centre";
}

}  // namespace
