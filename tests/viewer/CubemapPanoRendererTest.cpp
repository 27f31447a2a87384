/*
 * Checks that a renderer turns a cubemap into a six-sided mesh with one material. Each test
 * creates the renderer in the fixture's world, where the first step builds the mesh; later changes
 * of cubemap or shader act on what that step made.
 */
#include "src/viewer/CubemapPanoRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/render/ShaderLibrary.h"
#include "tests/viewer/ViewerTest.h"

namespace {

using promenade::testing::ExpectThrowWithMessage;
using tavrel::renderers::CubemapPanoRenderer;

class CubemapPanoRendererTest : public promenade::testing::ViewerTest {
 protected:
  engine::Cubemap& MakeCubemap() { return world.Own(std::make_unique<engine::Cubemap>(2)); }
};

TEST_F(CubemapPanoRendererTest, OneMaterialWithTheCubemapShaderShowsTheCubemapGivenBeforeStart) {
  engine::Cubemap& cubemap = MakeCubemap();
  CubemapPanoRenderer& renderer = CubemapPanoRenderer::Create(&cubemap, {10, 10, 10}, world);
  // Create only stores its settings; the mesh does not exist until the first step, so a default
  // material can still be set in between.
  EXPECT_FALSE(renderer.hasMesh());
  Step();
  ASSERT_TRUE(renderer.material);
  EXPECT_EQ(renderer.material->shader(), engine::ShaderLibrary::Of(world).Find("Tavrel/Cubemap"));
  EXPECT_EQ(renderer.material->GetTexture("_cubemap"), &cubemap);
  EXPECT_EQ(renderer.meshRenderer()->sharedMaterials().size(), 1u);
  EXPECT_EQ(renderer.mesh()->subMeshCount(), 1);
  // Six faces of two triangles with three indices each make 36.
  EXPECT_EQ(renderer.mesh()->GetTriangles(0).size(), 36u);
}

TEST_F(CubemapPanoRendererTest, ANewCubemapRebuildsTheMeshAndTheSameOneDoesNot) {
  engine::Cubemap& first = MakeCubemap();
  CubemapPanoRenderer& renderer = CubemapPanoRenderer::Create(&first, {10, 10, 10}, world);
  Step();
  int rebuilt = 0;
  // Added after the first step, so the initial build is not counted and only rebuilds caused by
  // SetCubemap are.
  renderer.OnUpdate.Add([&] { ++rebuilt; });
  renderer.SetCubemap(&first);
  EXPECT_EQ(rebuilt, 0);
  engine::Cubemap& second = MakeCubemap();
  renderer.SetCubemap(&second);
  EXPECT_EQ(rebuilt, 1);
  EXPECT_EQ(renderer.material->GetTexture("_cubemap"), &second);
}

TEST_F(CubemapPanoRendererTest, ADefaultMaterialIsCopiedWithTheCubemap) {
  engine::Cubemap& cubemap = MakeCubemap();
  CubemapPanoRenderer& renderer = CubemapPanoRenderer::Create(&cubemap, {10, 10, 10}, world);
  auto& authored = world.Own(std::make_unique<engine::Material>(engine::ShaderLibrary::Of(world).Find("Tavrel/Cubemap")));
  authored.SetName("authored");
  renderer.SetDefaultMaterial(&authored);
  Step();
  EXPECT_NE(renderer.material.get(), &authored);
  EXPECT_EQ(renderer.material->name(), "authored");
  EXPECT_EQ(renderer.material->GetTexture("_cubemap"), &cubemap);
  // The authored material must stay without a cubemap: writing to it instead of to the copy would
  // change everything else that uses it.
  EXPECT_EQ(authored.GetTexture("_cubemap"), nullptr);
}

TEST_F(CubemapPanoRendererTest, FailuresGiveTheirMessages) {
  ExpectThrowWithMessage<std::invalid_argument>([&] { CubemapPanoRenderer::Create(nullptr, {10, 10, 10}, world); },
                                                "Cubemap can not be null.");
  CubemapPanoRenderer& renderer = CubemapPanoRenderer::Create(&MakeCubemap(), {10, 10, 10}, world);
  Step();
  // This shader has no _cubemap property, which CreateMesh needs in order to hand over the
  // picture.
  renderer.SetShader(engine::ShaderLibrary::Of(world).Find("Unlit/Texture"));
  ExpectThrowWithMessage<std::invalid_argument>([&] { renderer.CreateMesh(); },
                                                "Material does not have a cubemap property.");
}

}  // namespace
