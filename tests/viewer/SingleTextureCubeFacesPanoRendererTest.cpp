/*
 * Tests a cube panorama whose six faces are cut from one texture by a layout. The layout tests
 * build the mesh with a Step and then check its texture points, or convert angles to texture
 * points and back. The download tests serve small one-colour pictures from a local server and read
 * the red value of the current texture to tell which picture has arrived.
 */
#include "src/viewer/SingleTextureCubeFacesPanoRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/ImageCodec.h"
#include "src/viewer/CubeUVPresets.h"
#include "tests/support/WebTest.h"
#include "tests/viewer/ViewerTest.h"

namespace {

using engine::Vector2;
using tavrel::CubeUV;
using tavrel::CubeUVPresets;
using tavrel::renderers::SingleTextureCubeFacesPanoRenderer;

class SingleTextureCubeTest : public promenade::testing::ViewerTest {
 protected:
  // The World owns the texture, so the plain pointer given to a renderer stays good for the length
  // of the test.
  engine::Texture2D& MakeTexture() { return world.Own(std::make_unique<engine::Texture2D>(4, 4)); }
  SingleTextureCubeFacesPanoRenderer& Make(const CubeUV& layout) {
    auto& renderer = SingleTextureCubeFacesPanoRenderer::Create(&MakeTexture(), {10, 10, 10}, layout, world);
    // The mesh is built with the first frame, so a caller can use the conversions right away.
    Step();
    return renderer;
  }
};

TEST_F(SingleTextureCubeTest, TheDefaultLayoutShowsTheWholeTextureOnEveryFace) {
  auto& renderer = world.CreateGameObject("Panorama").AddComponent<SingleTextureCubeFacesPanoRenderer>();
  Step();
  const std::vector<Vector2>& uv = renderer.mesh()->uv();
  ASSERT_EQ(uv.size(), 24u);
  // Each face owns four points in a row, face 2 for instance 8 to 11, running clockwise from the
  // top left corner.
  for (int face = 0; face < 6; ++face)
    EXPECT_EQ(std::vector<Vector2>(uv.begin() + 4 * face, uv.begin() + 4 * face + 4),
              (std::vector<Vector2>{{0, 1}, {1, 1}, {1, 0}, {0, 0}}))
        << "face " << face;
  // One texture serves all faces, so one material and one submesh are enough.
  EXPECT_EQ(renderer.mesh()->subMeshCount(), 1);
  EXPECT_EQ(renderer.meshRenderer()->sharedMaterial(), renderer.material());
}

TEST_F(SingleTextureCubeTest, TheHorizontalCrossMapsTheFrontCentreBothWays) {
  auto& renderer = Make(CubeUVPresets::horizontalCrossPreset());
  const Vector2 front = renderer.GetUV(0, 0);
  // The front face fills the second quarter of the width, from 0.25 to 0.5, with its centre at
  // 0.375.
  EXPECT_NEAR(front.x, 0.375f, 1e-4f);
  EXPECT_NEAR(front.y, 0.4995f, 1e-4f);
  // Starting from -1 shows that the call really writes both values, since the expected result is
  // 0.
  float pan = -1, tilt = -1;
  ASSERT_TRUE(renderer.GetPanTiltByUV(front, pan, tilt));
  EXPECT_NEAR(pan, 0, 1e-3f);
  EXPECT_NEAR(tilt, 0, 1e-3f);
  // The outputs are exactly 0 after a failed conversion, which is also a valid view, so callers
  // must test the returned flag.
  EXPECT_FALSE(renderer.GetPanTiltByUV({0.25f, 0.5f}, pan, tilt));  // between two cells
  EXPECT_EQ(pan, 0);
  EXPECT_EQ(tilt, 0);
}

// Every preset, rotated faces included, takes an angle to a texture point
// and back again.
TEST_F(SingleTextureCubeTest, EveryPresetTakesAnglesToTexturePointsAndBack) {
  const std::pair<const char*, CubeUV> presets[] = {{"horizontal cross", CubeUVPresets::horizontalCrossPreset()},
                                                    {"vertical cross", CubeUVPresets::verticalCrossPreset()},
                                                    {"youtube", CubeUVPresets::youtubePreset()}};
  // Tilts such as 70 and -85 land on the top and bottom faces, the others on the sides, so rotated
  // cells are reached as well.
  const Vector2 angles[] = {{0, 0}, {90, 10}, {180, -20}, {-90, 30}, {30, 70}, {-60, -70}, {200, 80}, {10, -85}};
  for (const auto& [name, layout] : presets) {
    auto& renderer = Make(layout);
    for (const Vector2& angle : angles) {
      SCOPED_TRACE(testing::Message() << name << " pan " << angle.x << " tilt " << angle.y);
      float pan = 0, tilt = 0;
      ASSERT_TRUE(renderer.GetPanTiltByUV(renderer.GetUV(angle.x, angle.y), pan, tilt));
      // Pan may come back a whole turn away, for instance -160 for 200, so the test compares the
      // shortest difference between the angles.
      EXPECT_NEAR(engine::Mathf::DeltaAngle(pan, angle.x), 0, 0.5f);
      EXPECT_NEAR(tilt, angle.y, 0.5f);
    }
    world.DestroyImmediate(renderer.gameObject());
  }
}

TEST_F(SingleTextureCubeTest, ALayoutOfNoneChangesNothingAndATextureSetEarlyWaitsForTheMesh) {
  auto& renderer = world.CreateGameObject("Panorama").AddComponent<SingleTextureCubeFacesPanoRenderer>();
  engine::Texture2D& early = MakeTexture();
  // No mesh or material has been built yet, so the texture must be kept until the first frame and
  // put on the material then.
  renderer.SetTexture(&early);
  Step();
  EXPECT_EQ(renderer.material()->mainTexture(), &early);
  int rebuilt = 0;
  renderer.OnUpdate.Add([&] { ++rebuilt; });
  const CubeUV before = renderer.cubeUV();
  renderer.SetCubeUV(nullptr);
  EXPECT_EQ(rebuilt, 0);
  EXPECT_EQ(renderer.cubeUV(), before);
  const CubeUV cross = CubeUVPresets::horizontalCrossPreset();
  // A real layout rebuilds the mesh once, and the texture set earlier has to survive that.
  renderer.SetCubeUV(&cross);
  EXPECT_EQ(rebuilt, 1);
  EXPECT_EQ(renderer.material()->mainTexture(), &early);
}

// Loading by URL against a server on 127.0.0.1.
class SingleTextureDownloadTest : public promenade::testing::WebTest {
 protected:
  static std::string Png(std::uint8_t red) {
    engine::Image image(2, 2, 3);
    // Steps through the bytes by pixel, three to each, and sets only the first, the red one.
    for (std::size_t i = 0; i < image.pixels.size(); i += 3) image.pixels[i] = red;
    auto bytes = engine::EncodePng(image);
    return {bytes.begin(), bytes.end()};
  }
  int Red() {
    auto* texture = dynamic_cast<engine::Texture2D*>(renderer->texture());
    // Adding a half rounds to the nearest whole number, as a colour read back as a float may fall
    // just under the value that was written. Without a Texture2D the result is -1, which no
    // picture can give.
    return texture ? static_cast<int>(texture->GetPixel(0, 0).r * 255 + 0.5f) : -1;
  }
  void SetUp() override {
    renderer = &world.CreateGameObject("Panorama").AddComponent<SingleTextureCubeFacesPanoRenderer>();
    // The first frame comes before any download, so the material is there to take the pictures.
    Step();
  }
  SingleTextureCubeFacesPanoRenderer* renderer = nullptr;
};

TEST_F(SingleTextureDownloadTest, ThePreviewComesFirstAndTheFullPictureFollowsEvenAfterAFailedPreview) {
  server.Serve("/low.png", {.body = Png(10)});
  server.Serve("/full.png", {.body = Png(200)});
  std::vector<int> shown;
  renderer->Download(server.Url("/low.png"), server.Url("/full.png"));
  ASSERT_TRUE(StepUntil([&] {
    // Only changes are recorded, so however many frames a download takes the list comes out as no
    // picture, preview, full picture.
    if (shown.empty() || shown.back() != Red()) shown.push_back(Red());
    return Red() == 200;
  }));
  EXPECT_EQ(shown, (std::vector<int>{-1, 10, 200}));
  EXPECT_EQ(renderer->material()->mainTexture(), renderer->texture());

  // The preview fails here, yet the red value goes from 200 to 10 because the full picture is
  // still fetched. The single warning is for the whole test, so the first download must have
  // logged none.
  renderer->Download(server.Url("/missing.png"), server.Url("/low.png"));
  ASSERT_TRUE(StepUntil([&] { return Red() == 10; }));
  EXPECT_EQ(log.Lines(engine::LogLevel::Warning).size(), 1u);
}

}  // namespace
