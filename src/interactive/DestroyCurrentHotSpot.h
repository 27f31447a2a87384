#pragma once
// Removes the hotspot it is invoked for from its list, for good.
#include "src/interactive/HotSpotAction.h"

namespace tavrel::actions {

class DestroyCurrentHotSpot : public HotSpotAction {
 public:
  using HotSpotAction::Invoke;
  void Invoke(hotspots::HotSpot* hotspot) override;
};

}  // namespace tavrel::actions
