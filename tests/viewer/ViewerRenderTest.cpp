// The viewer fixture drawn offscreen and turned by a scripted drag.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "src/viewer/CubeFacesPanoRenderer.h"
#include "tests/support/ColorMatcher.h"
#include "tests/support/RenderTest.h"
#include "tests/viewer/ViewerFixture.h"

namespace {

using engine::Color;
using engine::Vector2;
using promenade::testing::LooksLike;

// The fixture's face colours, in face order.
const Color kFaces[6] = {{240 / 255.f, 220 / 255.f, 40 / 255.f, 1}, {220 / 255.f, 40 / 255.f, 40 / 255.f, 1},
                         {40 / 255.f, 200 / 255.f, 60 / 255.f, 1},  {40 / 255.f, 60 / 255.f, 220 / 255.f, 1},
                         {200 / 255.f, 40 / 255.f, 200 / 255.f, 1}, {40 / 255.f, 200 / 255.f, 210 / 255.f, 1}};
// The order must match kFaces, which these values index, and the renderer's texture array, where
// the front picture is at index 1.
enum Face { kTop, kFront, kLeft, kBack, kRight, kBottom };

// Draws the loaded fixture and judges the view by the colour of its centre pixel, since each face
// has a colour of its own.
class ViewerRenderTest : public promenade::testing::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // A skip in the base SetUp returns only from that function, so this one has to stop by itself
    // before it loads and draws.
    if (IsSkipped()) return;
    panorama = promenade::testing::LoadViewerFixture(world, kFrame);
    ASSERT_NE(panorama, nullptr);
    Step();
  }

  Color Center() const { return renderer->ReadPixel(kSize / 2, kSize / 2); }

  // Steps a frame after the press, after each move and after the release, so 10 steps take 12
  // frames. The moves are evenly spaced and the last lands exactly on to. The cast matters: in
  // whole numbers i / steps would be 0 until the last move. steps must be at least 1.
  void Drag(Vector2 from, Vector2 to, int steps) {
    engine::Input& input = engine::Input::Of(world);
    input.InjectPointerDown(from);
    Step();
    for (int i = 1; i <= steps; ++i) {
      input.InjectPointerMove(from + (to - from) * (static_cast<float>(i) / steps));
      Step();
    }
    input.InjectPointerUp(to);
    Step();
  }

  tavrel::renderers::CubeFacesPanoRenderer* panorama = nullptr;
};

TEST_F(ViewerRenderTest, ADragToTheLeftBringsTheRightFaceToTheCentre) {
  EXPECT_THAT(Center(), LooksLike(kFaces[kFront]));
  Drag({kSize - 2, kSize / 2}, {2, kSize / 2}, 10);
  // A cube face seen from the middle reaches 45 degrees to either side, so beyond that the centre
  // has left the front face.
  EXPECT_GT(panorama->pano()->pan(), 45);
  EXPECT_THAT(Center(), LooksLike(kFaces[kRight]));
}

TEST_F(ViewerRenderTest, ADragDownwardsBringsTheTopFaceToTheCentre) {
  Drag({kSize / 2, kSize - 2}, {kSize / 2, 2}, 10);
  // A second press at the starting point adds its turn to the first, to bring the tilt past the 45
  // degrees where the top face begins.
  Drag({kSize / 2, kSize - 2}, {kSize / 2, 2}, 10);
  EXPECT_GT(panorama->pano()->tilt(), 45);
  EXPECT_THAT(Center(), LooksLike(kFaces[kTop]));
}

}  // namespace
