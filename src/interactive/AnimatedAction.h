#pragma once
// Actions that set one value when invoked: at once, or moving to it over
// duration seconds after delay, along curve (normalised time to the
// interpolation factor). At most one animation of each kind (each concrete
// action class) runs at a time: starting one finishes the running one of the
// same kind at once, on its end value. The animation advances in the action's
// per-frame step.
//
// AnimatedActionBase holds what every kind shares; AnimatedAction<T, V> adds
// the running-animation slot of kind T and the start value of type V.
#include "engine/core/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Access.h"
#include "src/interactive/InteractiveElementAction.h"

namespace tavrel::actions {

class AnimatedActionBase : public InteractiveElementAction {
 public:
  bool animated = true;
  engine::AnimationCurve curve;  // the straight line from (0, 0) to (1, 1)
  float delay = 0;
  float duration = 0.2f;

  float totalDuration() const { return delay + duration; }
  bool isStarted() const { return started; }

  using InteractiveElementAction::Invoke;
  // Animated with a total duration: starts the animation (the value first
  // moves at the next step). Otherwise the end value is set at once.
  void Invoke(elements::InteractiveElement* element) override;

 protected:
  // The value at interpolation factor f (at least 0; members hold the end
  // value above 1).
  virtual void SetAnimatedValue(float f) = 0;
  virtual void SetFixedValue() = 0;
  // Finishes the running animation of this kind on its end value.
  virtual void StopPreviousAnimation();
  // Finds the target and records the start value.
  virtual void StoreInitialValue() = 0;
  // The running animation of this kind.
  virtual engine::Ref<AnimatedActionBase>& activeAnimation() = 0;
  void Update() override;

  bool started = false;
  float time = 0;
  engine::Ref<elements::InteractiveElement> element;

 private:
  REFLECTED(AnimatedActionBase);
};

template <class T, class V>
class AnimatedAction : public AnimatedActionBase {
 protected:
  engine::Ref<AnimatedActionBase>& activeAnimation() override { return world().template State<Slot>().running; }

  V initialValue{};

 private:
  struct Slot {
    engine::Ref<AnimatedActionBase> running;
  };
};

}  // namespace tavrel::actions
