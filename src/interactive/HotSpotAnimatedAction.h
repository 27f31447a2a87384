#pragma once
// An animated action whose target is a hotspot: any other element gives none.
#include "src/interactive/AnimatedAction.h"
#include "src/interactive/HotSpot.h"

namespace tavrel::actions {

template <class T, class V>
class HotSpotAnimatedAction : public AnimatedAction<T, V> {
 public:
  hotspots::HotSpot* hotSpot() const { return dynamic_cast<hotspots::HotSpot*>(this->element.get()); }
};

}  // namespace tavrel::actions
