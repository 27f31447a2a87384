#pragma once
// Colours the first material of the renderer on the hotspot's instance. The
// renderer is given a copy of its material first, so that hotspots sharing a
// template's material do not change colour together.
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/MeshRenderer.h"
#include "src/interactive/HotSpotAnimatedAction.h"

namespace tavrel::actions {

class SetHotSpotColor : public HotSpotAnimatedAction<SetHotSpotColor, engine::Color> {
 public:
  engine::Color color = engine::Color::white();

 protected:
  void SetAnimatedValue(float f) override;
  void SetFixedValue() override;
  void StoreInitialValue() override;

 private:
  REFLECTED(SetHotSpotColor);

  // The renderer's own copy of its first material, made on first use.
  engine::Material* OwnMaterial(engine::MeshRenderer& renderer);
  void Paint(const engine::Color& value);

  engine::Ref<engine::MeshRenderer> _renderer;
  struct Copy {
    engine::Ref<engine::MeshRenderer> renderer;
    engine::Ref<engine::Material> material;
  };
  std::vector<Copy> _copies;
};

}  // namespace tavrel::actions
