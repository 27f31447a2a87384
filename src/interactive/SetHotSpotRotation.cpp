/*
 * Turns the hotspot from the rotation it had when StoreInitialValue ran to the target angles. The
 * hotspot is looked up anew in each method, and a null result skips the step.
 */
#include "src/interactive/SetHotSpotRotation.h"

#include "engine/reflect/Reflect.h"

namespace tavrel::actions {

void SetHotSpotRotation::StoreInitialValue() {
  if (hotspots::HotSpot* hotspot = hotSpot()) initialValue = hotspot->rotation();
}

// Blends two quaternions rather than the three Euler angles one by one.
void SetHotSpotRotation::SetAnimatedValue(float f) {
  if (hotspots::HotSpot* hotspot = hotSpot())
    hotspot->SetRotation(engine::Quaternion::Lerp(initialValue, engine::Quaternion::Euler(rotation), f));
}

void SetHotSpotRotation::SetFixedValue() {
  if (hotspots::HotSpot* hotspot = hotSpot()) hotspot->SetRotation(engine::Quaternion::Euler(rotation));
}

}  // namespace tavrel::actions

using tavrel::actions::SetHotSpotRotation;
REFLECT_CLASS(SetHotSpotRotation, tavrel::actions::AnimatedActionBase).field("rotation", &SetHotSpotRotation::rotation);
