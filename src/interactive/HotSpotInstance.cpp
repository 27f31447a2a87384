/*
 * Picks which global actions apply to a hotspot's scene object, and registers the instance types
 * for reflection.
 */
#include "src/interactive/HotSpotInstance.h"

#include "engine/reflect/Reflect.h"
#include "src/interactive/HotSpot.h"
#include "src/interactive/HotSpotGlobalActions.h"
#include "src/interactive/HotSpotManager.h"

namespace tavrel::hotspots {

// Without an element, a manager or actions of the manager's own, the lookup falls through to the
// world's shared ones, which may be null.
elements::InteractiveElementGlobalActions* HotSpotInstance::globalActions() const {
  HotSpotManager* manager = element ? element->manager() : nullptr;
  if (manager && manager->globalActions) return manager->globalActions.get();
  return HotSpotGlobalActions::instance(world());
}

}  // namespace tavrel::hotspots

REFLECT_CLASS(tavrel::elements::InteractiveElementInstance);
REFLECT_CLASS(tavrel::hotspots::HotSpotInstance, tavrel::elements::InteractiveElementInstance);
