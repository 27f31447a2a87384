/*
 * Forwards to the hotspot's own Destroy, and an invocation without a hotspot does nothing.
 */
#include "src/interactive/DestroyCurrentHotSpot.h"

#include "engine/reflect/Reflect.h"
#include "src/interactive/HotSpot.h"

namespace tavrel::actions {

void DestroyCurrentHotSpot::Invoke(hotspots::HotSpot* hotspot) {
  if (hotspot) hotspot->Destroy();
}

}  // namespace tavrel::actions

REFLECT_CLASS(tavrel::actions::DestroyCurrentHotSpot, tavrel::actions::HotSpotAction);
