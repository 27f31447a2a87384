#pragma once
// An action for hotspots: any other element reaches it as none.
#include "src/interactive/InteractiveElementAction.h"

namespace tavrel::hotspots {
class HotSpot;
}

namespace tavrel::actions {

class HotSpotAction : public InteractiveElementAction {
 public:
  using InteractiveElementAction::Invoke;
  void Invoke(elements::InteractiveElement* element) override;
  virtual void Invoke(hotspots::HotSpot* hotspot) = 0;
};

}  // namespace tavrel::actions
