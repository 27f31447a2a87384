#pragma once
// Scales the element it is invoked for (a hotspot or an arrow) to scale.
#include "engine/core/Math.h"
#include "src/interactive/AnimatedAction.h"

namespace tavrel::elements {
class IScalableElement;
}

namespace tavrel::actions {

class SetScale : public AnimatedAction<SetScale, engine::Vector3> {
 public:
  engine::Vector3 scale{1, 1, 1};

 protected:
  void SetAnimatedValue(float f) override;
  void SetFixedValue() override;
  void StoreInitialValue() override;

 private:
  REFLECTED(SetScale);

  // The element, taken at every Invoke, when it is scalable.
  elements::IScalableElement* target() const;
};

}  // namespace tavrel::actions
