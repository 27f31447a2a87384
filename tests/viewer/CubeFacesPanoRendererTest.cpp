/*
 * Checks a panorama drawn on a cube with one material and one texture per face. The first fixture
 * hands over textures directly and looks at the mesh, the materials and the argument checks. The
 * second lets the renderer download pictures from a local server and reads their colours back from
 * the materials. Both rest on the same order: the mesh and materials come with the first frame,
 * and faces can be set only after that.
 */
#include "src/viewer/CubeFacesPanoRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/ImageCodec.h"
#include "engine/render/ShaderLibrary.h"
#include "src/viewer/CubeUV.h"
#include "tests/support/WebTest.h"
#include "tests/viewer/ViewerTest.h"

namespace {

using engine::Texture2D;
using promenade::testing::ExpectThrowWithMessage;
using tavrel::renderers::CubeFacesPanoRenderer;
using Textures = CubeFacesPanoRenderer::TextureArray;

// Fixture for textures set by hand; faces are numbered in the order of CubeUV::sides.
class CubeFacesPanoRendererTest : public promenade::testing::ViewerTest {
 protected:
  Texture2D& MakeTexture(const std::string& name) {
    // The world owns the texture, so the reference stays valid while a renderer of that world
    // shows it.
    auto& texture = world.Own(std::make_unique<Texture2D>(2, 2));
    texture.SetName(name);
    return texture;
  }
  Textures SixTextures() {
    Textures textures;
    for (const auto& side : tavrel::CubeUV::sides) textures.push_back(&MakeTexture(std::string(side)));
    return textures;
  }
  // The picture that a face really draws, read from its material; null when it has none.
  static engine::Texture* Shown(const CubeFacesPanoRenderer& renderer, int face) {
    return renderer.materials[face]->GetTexture("_MainTex");
  }
};

TEST_F(CubeFacesPanoRendererTest, SixNamedMaterialsDrawOneFaceEachWithItsWholePicture) {
  CubeFacesPanoRenderer& renderer = MakePanorama();
  ASSERT_EQ(renderer.materials.size(), 6u);
  EXPECT_EQ(renderer.meshRenderer()->sharedMaterials(), renderer.materials);
  const engine::Mesh& mesh = *renderer.mesh();
  ASSERT_EQ(mesh.subMeshCount(), 6);
  for (int face = 0; face < 6; ++face) {
    SCOPED_TRACE(testing::Message() << "face " << face);
    EXPECT_EQ(renderer.materials[face]->name(), tavrel::CubeUV::sides[face]);
    EXPECT_EQ(renderer.materials[face]->shader(), renderer.shader());
    // Each face has four vertices of its own. Face 2 starts at 8, and its two triangles are 8, 9,
    // 10 and 8, 10, 11.
    const int b = 4 * face;
    EXPECT_EQ(mesh.GetTriangles(face), (std::vector<int>{b, b + 1, b + 2, b, b + 2, b + 3}));
    // The corners span the whole unit square, so a face shows its full texture and not a part of a
    // shared one.
    const std::vector<engine::Vector2> corners(mesh.uv().begin() + b, mesh.uv().begin() + b + 4);
    EXPECT_EQ(corners, (std::vector<engine::Vector2>{{0, 1}, {1, 1}, {1, 0}, {0, 0}}));
  }
}

TEST_F(CubeFacesPanoRendererTest, SetSideWaitsForTheMeshThenShowsAndStoresTheFace) {
  CubeFacesPanoRenderer& renderer = MakePanorama(false);
  Texture2D& early = MakeTexture("early");
  renderer.SetSide(2, &early);
  // Index 6 would throw once the mesh exists; before that, the call returns without looking at the
  // index.
  renderer.SetSide(6, &early);  // silently ignored too
  Step();
  // The first frame made the mesh, but the early texture was dropped, not kept for later.
  EXPECT_EQ(Shown(renderer, 2), nullptr);
  EXPECT_EQ(renderer.textures()[2], nullptr);

  Texture2D& left = MakeTexture("left");
  renderer.SetSide(2, &left);
  EXPECT_EQ(Shown(renderer, 2), &left);
  EXPECT_EQ(renderer.textures()[2], &left);
  // The nearest indices outside the range on either side.
  for (int index : {-1, 6})
    ExpectThrowWithMessage<std::out_of_range>([&] { renderer.SetSide(index, &left); },
                                              "The index should be in the range of 0 to 5");
}

TEST_F(CubeFacesPanoRendererTest, TexturesMustBeSixAndReachTheMaterials) {
  CubeFacesPanoRenderer& renderer = MakePanorama();
  EXPECT_EQ(renderer.textures().size(), 6u);
  ExpectThrowWithMessage<std::invalid_argument>([&] { renderer.SetTextures(Textures(5)); },
                                                "Array of textures must have a size of 6");
  const Textures six = SixTextures();
  renderer.SetTextures(six);
  for (int face = 0; face < 6; ++face) EXPECT_EQ(Shown(renderer, face), six[face].get());
}

TEST_F(CubeFacesPanoRendererTest, CreateMakesAPanoramaThatShowsItsTexturesOnStart) {
  ExpectThrowWithMessage<std::invalid_argument>([&] { CubeFacesPanoRenderer::Create(Textures(5), {10, 10, 10}, world); },
                                                "Textures.Length must be 6.");
  // The count is checked before anything is created, so a refused call leaves no object behind in
  // the world.
  EXPECT_TRUE(world.roots().empty());

  const Textures six = SixTextures();
  CubeFacesPanoRenderer& renderer = CubeFacesPanoRenderer::Create(six, {4, 4, 4}, world);
  EXPECT_EQ(renderer.gameObject().name(), "Panorama");
  EXPECT_NE(renderer.pano(), nullptr);
  // The textures are given before there is a mesh to show them on, so the renderer has to hold
  // them until its first frame. Unlike an early SetSide, they are not lost.
  EXPECT_FALSE(renderer.hasMesh());
  Step();
  EXPECT_EQ(renderer.size(), engine::Vector3(4, 4, 4));
  for (int face = 0; face < 6; ++face) EXPECT_EQ(Shown(renderer, face), six[face].get());
}

TEST_F(CubeFacesPanoRendererTest, ADefaultMaterialIsCopiedSixTimesAndShaderChangesReachAll) {
  engine::Shader* blend = engine::ShaderLibrary::Of(world).Find("Promenade/PanoramaBlend");
  engine::Material& base = world.Own(std::make_unique<engine::Material>(blend));
  // A value set on the base material, to show that the copies take its properties along with its
  // shader.
  base.SetFloat("_Blend", 0.25f);
  CubeFacesPanoRenderer& renderer = MakePanorama(false);
  // Set before the first frame, which is when the six materials are made from it.
  renderer.SetDefaultMaterial(&base);
  Step();
  for (int face = 0; face < 6; ++face) {
    // No face uses the base itself, so changing a face's texture cannot reach the material that
    // was passed in.
    EXPECT_NE(renderer.materials[face].get(), &base);
    EXPECT_EQ(renderer.materials[face]->name(), tavrel::CubeUV::sides[face]);
    EXPECT_EQ(renderer.materials[face]->shader(), blend);
    EXPECT_FLOAT_EQ(renderer.materials[face]->GetFloat("_Blend"), 0.25f);
  }
  engine::Shader* unlit = engine::ShaderLibrary::Of(world).Find("Unlit/Texture");
  renderer.SetShader(unlit);
  for (const auto& material : renderer.materials) EXPECT_EQ(material->shader(), unlit);
}

// Downloads against a server on 127.0.0.1, decoded by the render module's
// picture decoder.
class CubeFacesDownloadTest : public promenade::testing::WebTest {
 protected:
  void SetUp() override {
    renderer = &world.CreateGameObject("Panorama").AddComponent<CubeFacesPanoRenderer>();
    // Makes the mesh and the materials first, since a face set before them is ignored and Red
    // reads the materials.
    Step();
  }

  // A 4 x 4 PNG whose every pixel has this red value.
  static std::string Png(std::uint8_t red) {
    engine::Image image(4, 4, 3);
    // Three bytes per pixel, so a step of 3 touches only the red ones.
    for (std::size_t i = 0; i < image.pixels.size(); i += 3) image.pixels[i] = red;
    auto bytes = engine::EncodePng(image);
    return {bytes.begin(), bytes.end()};
  }
  // Serves six pictures and returns their URLs in face order. The face `failing` gets a URL but no
  // picture, which the server answers with 404; -1 matches no face. The red value tells both face
  // and set: face 2 is 80 in "low" and 81 in "full". The highest, 201, fits in a byte.
  std::vector<std::string> Serve(const std::string& prefix, int failing = -1) {
    std::vector<std::string> urls;
    for (int face = 0; face < 6; ++face) {
      const std::string path = "/" + prefix + std::to_string(face) + ".png";
      if (face != failing) server.Serve(path, {.body = Png(static_cast<std::uint8_t>(40 * face + (prefix == "full" ? 1 : 0)))});
      urls.push_back(server.Url(path));
    }
    return urls;
  }
  // The red value of a face's picture, or -1 when it has none.
  int Red(int face) {
    auto* texture = dynamic_cast<Texture2D*>(renderer->materials[face]->GetTexture("_MainTex"));
    if (!texture) return -1;
    // Colours are floats from 0 to 1; adding 0.5 rounds to the nearest byte, so 80.99 reads as 81
    // and not 80.
    return static_cast<int>(texture->GetPixel(0, 0).r * 255 + 0.5f);
  }
  int FacesShown() {
    int shown = 0;
    for (int face = 0; face < 6; ++face) shown += renderer->materials[face]->GetTexture("_MainTex") != nullptr;
    return shown;
  }

  CubeFacesPanoRenderer* renderer = nullptr;
};

TEST_F(CubeFacesDownloadTest, OneFailingUrlLeavesItsFaceAndLogsOneWarning) {
  const auto urls = Serve("full", 3);
  renderer->Download(urls);
  // Downloads finish in any order, so the wait asks for the warning and the five pictures
  // together. The three extra frames then give a second warning time to appear.
  ASSERT_TRUE(StepUntil([&] { return log.Lines(engine::LogLevel::Warning).size() == 1 && FacesShown() == 5; }));
  Step(3);
  for (int face = 0; face < 6; ++face) EXPECT_EQ(Red(face), face == 3 ? -1 : 40 * face + 1) << "face " << face;
  EXPECT_EQ(log.Lines(engine::LogLevel::Warning), std::vector<std::string>{urls[3] + ": HTTP status 404"});
  EXPECT_TRUE(log.Lines(engine::LogLevel::Exception).empty());
}

TEST_F(CubeFacesDownloadTest, PreviewsComeFirstAndAFailedPreviewSkipsItsFullPicture) {
  const auto lowres = Serve("low", 1);
  const auto full = Serve("full");
  renderer->Download(lowres, full);
  // Each red value ends in 1, so these are the full pictures and not the previews: face 0 must
  // show 1 where its preview has 0.
  ASSERT_TRUE(StepUntil([&] {
    return FacesShown() == 5 && Red(0) == 1 && Red(2) == 81 && Red(3) == 121 && Red(4) == 161 && Red(5) == 201;
  }));
  // A preview and its full picture may both land within one frame, so the
  // order shows in the requests: a full picture is asked for once its preview arrived.
  const std::vector<std::string> requested = server.targets();
  // A target that was never requested gets the position past the end. A missing preview therefore
  // fails the comparison below, and the full pictures are known to have arrived from the wait
  // above.
  const auto position = [&](const std::string& target) {
    return std::find(requested.begin(), requested.end(), target) - requested.begin();
  };
  for (int face : {0, 2, 3, 4, 5}) {
    const std::string index = std::to_string(face);
    EXPECT_LT(position("/low" + index + ".png"), position("/full" + index + ".png")) << "face " << face;
  }
  EXPECT_EQ(Red(1), -1);
  // Face 1 has a good full picture on the server, but it is never asked for because the preview
  // failed.
  EXPECT_EQ(server.RequestCount("/full1.png"), 0);
  EXPECT_EQ(log.Lines(engine::LogLevel::Warning).size(), 1u);
}

TEST_F(CubeFacesDownloadTest, UrlsMustBeSixAndABodyThatIsNoPictureIsReported) {
  ExpectThrowWithMessage<std::invalid_argument>([&] { renderer->Download({"a", "b"}); },
                                                "URLs of panorama sides must have a size of 6");
  // The full list is valid here, so the exception can only come from the preview list.
  ExpectThrowWithMessage<std::invalid_argument>([&] { renderer->Download({"a"}, Serve("full")); },
                                                "Low-resolution URLs of panorama sides must have a size of 6");
  // The server does answer this request, and the failure comes with decoding. It is logged as an
  // exception, not as the warning of a failed request, and the other five faces still get their
  // pictures.
  server.Serve("/text.png", {.body = "not a picture"});
  auto urls = Serve("full");
  urls[0] = server.Url("/text.png");
  renderer->Download(urls);
  ASSERT_TRUE(StepUntil([&] { return FacesShown() == 5 && !log.Lines(engine::LogLevel::Exception).empty(); }));
  EXPECT_EQ(Red(0), -1);
}

}  // namespace
