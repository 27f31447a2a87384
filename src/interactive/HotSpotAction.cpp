/*
 * Narrows an element to a hotspot. The cast gives null for other elements and for none, so
 * overrides must accept null.
 */
#include "src/interactive/HotSpotAction.h"

#include "engine/reflect/Reflect.h"
#include "src/interactive/HotSpot.h"

namespace tavrel::actions {

void HotSpotAction::Invoke(elements::InteractiveElement* element) {
  Invoke(dynamic_cast<hotspots::HotSpot*>(element));
}

}  // namespace tavrel::actions

REFLECT_CLASS(tavrel::actions::HotSpotAction, tavrel::actions::InteractiveElementAction);
