#pragma once
// A cube panorama stored as one cubemap, on the cube mesh with one material
// whose shader samples the cubemap by view direction ("Tavrel/Cubemap"
// unless set otherwise).
#include "engine/render/Cubemap.h"
#include "src/viewer/CubePanoRenderer.h"

namespace tavrel::renderers {

class CubemapPanoRenderer : public CubePanoRenderer<CubemapPanoRenderer> {
 public:
  engine::Cubemap* cubemap() const { return _cubemap.get(); }
  // Rebuilds the mesh (and so the material) when it exists.
  void SetCubemap(engine::Cubemap* cubemap);

  // A new "Panorama" object with this renderer; the mesh is made when it
  // starts. std::invalid_argument "Cubemap can not be null." without a cubemap.
  static CubemapPanoRenderer& Create(engine::Cubemap* cubemap, const engine::Vector3& size = {10, 10, 10},
                                     engine::World& world = engine::World::Current());

  engine::Shader* defaultShader() const override;
  void CreateMaterial() override;
  // std::invalid_argument "Material does not have a cubemap property." when
  // the material's shader has no "_cubemap".
  bool CreateMesh() override;
  bool ValidateFields() override { return true; }
  std::vector<engine::Vector2> CreateUV() override { return cube::FullFaceUV(); }

  // The one material of the mesh (run-time); a new one on every mesh creation.
  engine::Ref<engine::Material> material;

 protected:
  void OnDestroy() override;

 private:
  REFLECTED(CubemapPanoRenderer);

  engine::Ref<engine::Cubemap> _cubemap;
};

}  // namespace tavrel::renderers
