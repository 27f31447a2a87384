#include "src/interactive/SetTransformRotation.h"

#include "engine/reflect/Reflect.h"

namespace tavrel::actions {

void SetTransformRotation::StoreInitialValue() {
  if (!target) return;
  if (!fromIsOriginal) {
    initialValue = fromRotation;
  } else {
    initialValue = useLocalSpace ? target->localEulerAngles() : target->eulerAngles();
  }
}

void SetTransformRotation::Turn(const engine::Quaternion& rotation) {
  if (!target) return;
  useLocalSpace ? target->SetLocalRotation(rotation) : target->SetRotation(rotation);
}

void SetTransformRotation::SetAnimatedValue(float f) {
  Turn(engine::Quaternion::Lerp(engine::Quaternion::Euler(initialValue), end(), f));
}

void SetTransformRotation::SetFixedValue() { Turn(end()); }

}  // namespace tavrel::actions

using tavrel::actions::SetTransformRotation;
REFLECT_CLASS(SetTransformRotation, tavrel::actions::AnimatedActionBase)
    .field("target", &SetTransformRotation::target)
    .field("fromIsOriginal", &SetTransformRotation::fromIsOriginal)
    .field("fromRotation", &SetTransformRotation::fromRotation)
    .field("toIsDelta", &SetTransformRotation::toIsDelta)
    .field("toRotation", &SetTransformRotation::toRotation)
    .field("useLocalSpace", &SetTransformRotation::useLocalSpace);
