/*
 * Blends the element's scale from the stored start to the target, passing over elements that can't
 * be scaled.
 */
#include "src/interactive/SetScale.h"

#include "engine/reflect/Reflect.h"
#include "src/interactive/IScalableElement.h"

namespace tavrel::actions {

// The cast gives null for a missing element or one without the interface, which the callers test.
elements::IScalableElement* SetScale::target() const { return dynamic_cast<elements::IScalableElement*>(element.get()); }

void SetScale::StoreInitialValue() {
  if (auto* scalable = target()) initialValue = scalable->scale();
}

void SetScale::SetAnimatedValue(float f) {
  // From 1 to 3, f 0.25 gives 1.5; f above 1 stays at 3.
  if (auto* scalable = target()) scalable->SetScale(initialValue + (scale - initialValue) * engine::Mathf::Clamp01(f));
}

void SetScale::SetFixedValue() {
  if (auto* scalable = target()) scalable->SetScale(scale);
}

}  // namespace tavrel::actions

using tavrel::actions::SetScale;
REFLECT_CLASS(SetScale, tavrel::actions::AnimatedActionBase).field("scale", &SetScale::scale);
