/*
 * Recolours a hotspot through a material that belongs to its renderer alone. StoreInitialValue
 * finds the renderer, has OwnMaterial swap in the copy and reads the start colour from it; the
 * setters then paint that renderer's first material. The list of copies outlives a run, so later
 * runs reuse them.
 */
#include "src/interactive/SetHotSpotColor.h"

#include <algorithm>
#include <memory>

#include "engine/reflect/Reflect.h"
#include "src/interactive/HotSpotInstance.h"

namespace tavrel::actions {

engine::Material* SetHotSpotColor::OwnMaterial(engine::MeshRenderer& renderer) {
  // The world owns the copies, so those whose renderer has gone are destroyed here, or they would
  // pile up in it.
  std::erase_if(_copies, [this](const Copy& copy) {
    if (copy.renderer) return false;
    if (copy.material) world().Destroy(*copy.material);
    return true;
  });
  engine::Material* shared = renderer.sharedMaterial();
  if (!shared) return nullptr;
  // Both must match: if the renderer has since been given another material, that one is copied
  // afresh.
  for (const Copy& copy : _copies)
    if (copy.renderer == &renderer && copy.material == shared) return shared;
  engine::Material& own = world().Own(std::make_unique<engine::Material>(*shared));
  std::vector<engine::Ref<engine::Material>> materials = renderer.sharedMaterials();
  // Only the first slot is replaced; any further materials remain shared.
  materials.front() = &own;
  renderer.SetSharedMaterials(std::move(materials));
  _copies.push_back({&renderer, &own});
  return &own;
}

void SetHotSpotColor::StoreInitialValue() {
  hotspots::HotSpot* hotspot = hotSpot();
  hotspots::HotSpotInstance* instance = hotspot ? hotspot->instance() : nullptr;
  _renderer = instance ? instance->GetComponentInChildren<engine::MeshRenderer>() : nullptr;
  engine::Material* material = _renderer ? OwnMaterial(*_renderer) : nullptr;
  if (material) initialValue = material->color();
}

void SetHotSpotColor::Paint(const engine::Color& value) {
  engine::Material* material = _renderer ? _renderer->sharedMaterial() : nullptr;
  if (material) material->SetColor(value);
}

void SetHotSpotColor::SetAnimatedValue(float f) { Paint(engine::Color::Lerp(initialValue, color, f)); }

void SetHotSpotColor::SetFixedValue() { Paint(color); }

}  // namespace tavrel::actions

using tavrel::actions::SetHotSpotColor;
REFLECT_CLASS(SetHotSpotColor, tavrel::actions::AnimatedActionBase).field("color", &SetHotSpotColor::color);
