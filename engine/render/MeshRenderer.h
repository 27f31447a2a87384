#pragma once
// Draws the mesh of the mesh filter on the same scene object: sub-mesh i with
// material i. Sub-meshes without a material are not drawn; materials beyond
// the sub-mesh count are ignored. The materials are shared: changing one
// changes every renderer that uses it.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  const std::vector<Ref<Material>>& sharedMaterials() const { return _materials; }
  void SetSharedMaterials(std::vector<Ref<Material>> materials) { _materials = std::move(materials); }
  // The first material.
  Material* sharedMaterial() const { return _materials.empty() ? nullptr : _materials.front().get(); }
  void SetSharedMaterial(Ref<Material> material) { _materials.assign(1, material); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<Ref<Material>> _materials;
};

}  // namespace engine
