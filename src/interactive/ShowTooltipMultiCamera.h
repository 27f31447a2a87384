#pragma once
// One screen tooltip per camera of a rig: each a copy of tooltipPrefab on the
// canvas over the hotspot's position as that camera sees it, following it.
#include "engine/ui/Canvas.h"
#include "src/interactive/HotSpotTooltipAction.h"
#include "src/viewer/MultiCamera.h"

namespace tavrel::actions {

class ShowTooltipMultiCamera : public HotSpotTooltipAction {
 public:
  engine::Ref<plugins::MultiCamera> multiCamera;
  float yOffset = 50;
  bool adjustSize = true;

  // Whether labels of this kind are shown, and which (none where a camera of
  // the rig is gone).
  static bool hasInstances(engine::World& world = engine::World::Current());
  static std::vector<engine::GameObject*> instances(engine::World& world = engine::World::Current());

  using HotSpotTooltipAction::Show;
  void Show(hotspots::HotSpot* hotspot) override;

 protected:
  void Follow(hotspots::HotSpot& hotspot) override;

 private:
  REFLECTED(ShowTooltipMultiCamera);

  engine::Ref<engine::ui::Canvas> _canvas;
};

}  // namespace tavrel::actions
