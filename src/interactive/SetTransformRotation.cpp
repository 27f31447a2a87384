/*
 * Supplies the rotation part of a transform animation: Current reads Euler degrees, and both
 * setters turn the target through Turn.
 */
#include "src/interactive/SetTransformRotation.h"

#include "engine/reflect/Reflect.h"

namespace tavrel::actions {

// Reads in the space that Turn writes, so that start and end describe the same kind of rotation.
engine::Vector3 SetTransformRotation::Current(const engine::Transform& transform) const {
  return useLocalSpace ? transform.localEulerAngles() : transform.eulerAngles();
}

void SetTransformRotation::Turn(const engine::Quaternion& rotation) {
  if (!target) return;
  useLocalSpace ? target->SetLocalRotation(rotation) : target->SetRotation(rotation);
}

void SetTransformRotation::SetAnimatedValue(float f) {
  // Start and end are held as Euler angles and become quaternions only here, so the blend runs
  // between two orientations and not along each angle.
  Turn(engine::Quaternion::Lerp(engine::Quaternion::Euler(initialValue), engine::Quaternion::Euler(end()), f));
}

void SetTransformRotation::SetFixedValue() { Turn(engine::Quaternion::Euler(end())); }

}  // namespace tavrel::actions

using tavrel::actions::SetTransformRotation;
REFLECT_CLASS(SetTransformRotation, tavrel::actions::AnimatedActionBase)
    .field("target", &SetTransformRotation::target)
    .field("fromIsOriginal", &SetTransformRotation::fromIsOriginal)
    .field("fromRotation", &SetTransformRotation::fromRotation)
    .field("toIsDelta", &SetTransformRotation::toIsDelta)
    .field("toRotation", &SetTransformRotation::toRotation)
    .field("useLocalSpace", &SetTransformRotation::useLocalSpace);
