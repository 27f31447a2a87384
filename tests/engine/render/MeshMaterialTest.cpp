/*
 * Exercises meshes and materials as plain data, without drawing. A mesh must keep its triangles,
 * UVs and vertices consistent after every setter, and refuses a call that would break this. A
 * material holds its own values next to a pointer to a shader, so copies share the shader but not
 * later changes.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "tests/support/PanoramaCube.h"
#include "tests/support/WorldTest.h"

namespace {

using engine::Material;
using engine::Mesh;
using engine::Shader;
using engine::Vector3;

class MeshMaterialTest : public promenade::testing::WorldTest {};

TEST_F(MeshMaterialTest, CubeMeshHasItsBoundsAndSubMeshes) {
  auto cube = promenade::testing::PanoramaCube({10, 4, 6});
  EXPECT_EQ(cube->bounds().center, Vector3(0, 0, 0));
  EXPECT_EQ(cube->bounds().size(), Vector3(10, 4, 6));
  EXPECT_EQ(cube->subMeshCount(), 6);
  // Each face has four vertices of its own, so face 2 starts at vertex 8, and its two triangles
  // share the diagonal from 8 to 10.
  EXPECT_EQ(cube->GetTriangles(2), (std::vector<int>{8, 9, 10, 8, 10, 11}));
}

TEST_F(MeshMaterialTest, BadTrianglesAreRefused) {
  Mesh mesh;
  mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  // Refused in turn: a count that is no multiple of three, index 3 with only vertices 0 to 2,
  // sub-mesh 1 when only 0 exists, and one UV for three vertices.
  EXPECT_THROW(mesh.SetTriangles({0, 1}, 0), std::invalid_argument);
  EXPECT_THROW(mesh.SetTriangles({0, 1, 3}, 0), std::invalid_argument);
  EXPECT_THROW(mesh.SetTriangles({0, 1, 2}, 1), std::out_of_range);
  EXPECT_THROW(mesh.SetUV({{0, 0}}), std::invalid_argument);
  mesh.SetTriangles({0, 1, 2}, 0);
  // Shrinking to one vertex would leave the triangle pointing at vertices 1 and 2, which no longer
  // exist.
  EXPECT_THROW(mesh.SetVertices({{0, 0, 0}}), std::invalid_argument);
}

TEST_F(MeshMaterialTest, CopyAndClearLeaveEachOtherAlone) {
  auto cube = promenade::testing::PanoramaCube();
  Mesh copy(*cube);
  cube->Clear();
  EXPECT_TRUE(cube->vertices().empty());
  // A cleared mesh goes back to one sub-mesh, not to none.
  EXPECT_EQ(cube->subMeshCount(), 1);
  EXPECT_EQ(copy.vertices().size(), 24u);
  EXPECT_EQ(copy.uv().size(), 24u);
  EXPECT_EQ(copy.subMeshCount(), 6);
  EXPECT_EQ(copy.bounds().size(), Vector3(10, 10, 10));
}

TEST_F(MeshMaterialTest, ShadersAreFoundByName) {
  const struct {
    const char* shader;
    std::vector<std::string> properties;
  } cases[] = {
      {"Unlit/Texture", {"_MainTex"}},
      {"Tavrel/Cubemap", {"_cubemap"}},
      {"Promenade/PanoramaBlend", {"_MainTex", "_SecondTex", "_Blend"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shader);
    Shader* shader = Shader::Find(c.shader);
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->name(), c.shader);
    Material material(shader);
    for (const auto& property : c.properties) EXPECT_TRUE(material.HasProperty(property)) << property;
    // A property that none of these shaders has, to show that HasProperty does not simply agree.
    EXPECT_FALSE(material.HasProperty("_Radius"));
  }
  EXPECT_EQ(Shader::Find("Nope/Missing"), nullptr);
  // Find reports an unknown name with null, and the constructor is where that null is turned into
  // an error.
  EXPECT_THROW(Material(Shader::Find("Nope/Missing")), std::invalid_argument);
}

TEST_F(MeshMaterialTest, MaterialCopyKeepsShaderAndValuesApart) {
  engine::Texture2D main(2, 2), second(2, 2);
  Material original(Shader::Find("Promenade/PanoramaBlend"));
  original.SetName("Front");
  EXPECT_EQ(original.GetFloat("_Blend"), 0.0f);  // the shader's default
  original.SetMainTexture(&main);
  original.SetFloat("_Blend", 0.25f);
  Material copy(original);
  copy.SetFloat("_Blend", 0.75f);
  copy.SetTexture("_SecondTex", &second);
  EXPECT_EQ(copy.name(), "Front");
  EXPECT_EQ(copy.shader(), original.shader());
  EXPECT_EQ(copy.mainTexture(), &main);
  EXPECT_EQ(original.GetFloat("_Blend"), 0.25f);
  EXPECT_EQ(original.GetTexture("_SecondTex"), nullptr);
  // A new shader keeps the values set.
  copy.SetShader(Shader::Find("Unlit/Texture"));
  EXPECT_FALSE(copy.HasProperty("_Blend"));
  // The value lives in the material, not in the shader, so it can be read even while the current
  // shader has no such property.
  EXPECT_EQ(copy.GetFloat("_Blend"), 0.75f);
}

}  // namespace
