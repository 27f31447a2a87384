#pragma once
// The instance component of a direction arrow's scene object.
#include "src/interactive/InteractiveElementInstance.h"

namespace tavrel::directions {

class Direction;

class DirectionInstance : public elements::InteractiveElementInstanceOf<Direction> {
 public:
  // The manager's own global actions, else the shared ones.
  elements::InteractiveElementGlobalActions* globalActions() const override;
};

}  // namespace tavrel::directions
