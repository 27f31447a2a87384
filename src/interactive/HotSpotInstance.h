#pragma once
// The instance component of a hotspot's scene object.
#include "src/interactive/InteractiveElementInstance.h"

namespace tavrel::hotspots {

class HotSpot;

class HotSpotInstance : public elements::InteractiveElementInstanceOf<HotSpot> {
 public:
  // The manager's own global actions, else the shared ones.
  elements::InteractiveElementGlobalActions* globalActions() const override;
};

}  // namespace tavrel::hotspots
