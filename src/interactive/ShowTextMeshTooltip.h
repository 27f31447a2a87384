#pragma once
// A tooltip inside the panorama: a copy of tooltipPrefab (with a text mesh)
// under this component's object, at the panorama point tiltOffset degrees
// above the hotspot, pulled in to 95 % of its distance as hotspots are, and
// facing away from the centre so that the panorama's camera reads it.
#include "src/interactive/HotSpotTooltipAction.h"

namespace tavrel::actions {

class ShowTextMeshTooltip : public HotSpotTooltipAction {
 public:
  float tiltOffset = 5;
  bool getTextFromElement = false;

  using HotSpotTooltipAction::Show;
  void Show(hotspots::HotSpot* hotspot) override;

 protected:
  void Follow(hotspots::HotSpot& hotspot) override;

 private:
  REFLECTED(ShowTextMeshTooltip);
};

}  // namespace tavrel::actions
