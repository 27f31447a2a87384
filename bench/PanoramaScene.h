#pragma once
// A panorama as the app shows it: the cube of six faces with the blend
// material on each, and a camera at its centre.
#include <memory>
#include <vector>

#include "bench/PanoramaFaces.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/World.h"
#include "tests/support/PanoramaCube.h"

namespace promenade::bench {

struct PanoramaScene {
  PanoramaScene(engine::World& world, float aspect, const char* shader = "Promenade/PanoramaBlend") {
    engine::GameObject& cube = world.CreateGameObject("Pano Mesh");
    cube.AddComponent<engine::MeshFilter>().SetMesh(&world.Own(promenade::testing::PanoramaCube()));
    std::vector<engine::Ref<engine::Material>> shared;
    for (int face = 0; face < 6; ++face) {
      materials.push_back(std::make_unique<engine::Material>(engine::Shader::Find(shader)));
      shared.emplace_back(*materials.back());
    }
    cube.AddComponent<engine::MeshRenderer>().SetSharedMaterials(shared);
    camera = &world.CreateGameObject("Tavrel Camera").AddComponent<engine::Camera>();
    // 90 degrees across the screen.
    camera->SetFieldOfView(2 * std::atan(1.0f / aspect) * engine::Mathf::Rad2Deg);
  }

  // The faces as main and second texture, as a panorama shown for the first time has them.
  void SetFaces(const std::vector<engine::Texture2D*>& faces) {
    for (int face = 0; face < 6; ++face) {
      materials[face]->SetTexture("_MainTex", faces[face]);
      materials[face]->SetTexture("_SecondTex", faces[face]);
    }
  }

  // Six photo-like faces made for the scene and kept by it.
  void SetPhotoLikeFaces() {
    std::vector<engine::Texture2D*> faces;
    for (int face = 0; face < 6; ++face) {
      textures.push_back(std::make_unique<engine::Texture2D>(PhotoLikeFace(face)));
      faces.push_back(textures.back().get());
    }
    SetFaces(faces);
  }

  std::vector<std::unique_ptr<engine::Material>> materials;
  std::vector<std::unique_ptr<engine::Texture2D>> textures;
  engine::Camera* camera = nullptr;
};

}  // namespace promenade::bench
