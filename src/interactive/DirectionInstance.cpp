/*
 * Picks an arrow's global actions by going through its element to the manager. With no element, no
 * manager or no actions set there, it falls back to the shared ones of its world.
 */
#include "src/interactive/DirectionInstance.h"

#include "engine/reflect/Reflect.h"
#include "src/interactive/Direction.h"
#include "src/interactive/DirectionGlobalActions.h"
#include "src/interactive/DirectionManager.h"

namespace tavrel::directions {

elements::InteractiveElementGlobalActions* DirectionInstance::globalActions() const {
  DirectionManager* manager = element ? element->manager() : nullptr;
  if (manager && manager->globalActions) return manager->globalActions.get();
  return DirectionGlobalActions::instance(world());
}

}  // namespace tavrel::directions

REFLECT_CLASS(tavrel::directions::DirectionInstance, tavrel::elements::InteractiveElementInstance);
