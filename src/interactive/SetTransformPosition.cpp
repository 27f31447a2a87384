/*
 * Supplies the position part of a transform animation: Current reads a position, and both setters
 * write through Place towards end().
 */
#include "src/interactive/SetTransformPosition.h"

#include "engine/reflect/Reflect.h"

namespace tavrel::actions {

// Must use the same space as Place, or the move would start from a value measured in the other one
// and jump.
engine::Vector3 SetTransformPosition::Current(const engine::Transform& transform) const {
  return useLocalSpace ? transform.localPosition() : transform.position();
}

void SetTransformPosition::Place(const engine::Vector3& position) {
  if (!target) return;
  useLocalSpace ? target->SetLocalPosition(position) : target->SetPosition(position);
}

void SetTransformPosition::SetAnimatedValue(float f) {
  // From x 2 to 6, f 0.25 gives 3; the clamp keeps f outside 0 to 1 from overshooting either end.
  Place(initialValue + (end() - initialValue) * engine::Mathf::Clamp01(f));
}

void SetTransformPosition::SetFixedValue() { Place(end()); }

}  // namespace tavrel::actions

using tavrel::actions::SetTransformPosition;
REFLECT_CLASS(SetTransformPosition, tavrel::actions::AnimatedActionBase)
    .field("target", &SetTransformPosition::target)
    .field("fromIsOriginal", &SetTransformPosition::fromIsOriginal)
    .field("fromPosition", &SetTransformPosition::fromPosition)
    .field("toIsDelta", &SetTransformPosition::toIsDelta)
    .field("toPosition", &SetTransformPosition::toPosition)
    .field("useLocalSpace", &SetTransformPosition::useLocalSpace);
