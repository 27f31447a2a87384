#pragma once
// Global actions of direction arrows: those of the manager on the same
// object, or else the shared ones (the last activated while active).
#include "src/interactive/InteractiveElementGlobalActions.h"

namespace tavrel::directions {

class DirectionGlobalActions : public elements::InteractiveElementGlobalActions {
 public:
  static DirectionGlobalActions* instance(engine::World& world = engine::World::Current());

 protected:
  void OnEnableLate() override;
  void OnDisable() override;
};

}  // namespace tavrel::directions
