#pragma once
// Global actions of hotspots: those of the manager on the same object, or
// else the shared ones (the last activated while active).
#include "src/interactive/InteractiveElementGlobalActions.h"

namespace tavrel::hotspots {

class HotSpotGlobalActions : public elements::InteractiveElementGlobalActions {
 public:
  static HotSpotGlobalActions* instance(engine::World& world = engine::World::Current());

 protected:
  void OnEnableLate() override;
  void OnDisable() override;
};

}  // namespace tavrel::hotspots
