/*
 * Drives one value over time. Invoke finishes the running animation of the same kind, then either
 * takes the shared slot and leaves the work to Update, or sets the end value directly. Update
 * clears the slot on the last step, before that step's value is set.
 */
#include "src/interactive/AnimatedAction.h"

#include <algorithm>

#include "engine/reflect/Reflect.h"

namespace tavrel::actions {

void AnimatedActionBase::Invoke(elements::InteractiveElement* target) {
  // Must come before StoreInitialValue, so that the start value is read after the earlier
  // animation has landed on its end value.
  StopPreviousAnimation();
  element = target;
  StoreInitialValue();
  if (animated && totalDuration() > 0) {
    activeAnimation() = this;
    time = 0;
    started = true;
    return;
  }
  SetFixedValue();
}

void AnimatedActionBase::StopPreviousAnimation() {
  engine::Ref<AnimatedActionBase>& running = activeAnimation();
  if (!running) return;
  // running refers to the slot itself, so the action is copied out before the slot is cleared.
  engine::Ref<AnimatedActionBase> previous = running;
  running = nullptr;
  previous->started = false;
  previous->SetFixedValue();
}

void AnimatedActionBase::Update() {
  if (!started) return;
  time += world().deltaTime();
  if (time >= totalDuration()) {
    // Clamping makes the last step land on the curve's end: with delay 1 and duration 2, a time of
    // 3.4 becomes 3, and (3 - 1) / 2 is 1.
    time = totalDuration();
    started = false;
    if (activeAnimation() == this) activeAnimation() = nullptr;
  }
  float f = 0;
  if (duration > 0) {
    f = curve.Evaluate((time - delay) / duration);
  } else {
    f = time < delay ? 0.0f : 1.0f;
  }
  SetAnimatedValue(std::max(f, 0.0f));
}

}  // namespace tavrel::actions

using tavrel::actions::AnimatedActionBase;
REFLECT_CLASS(AnimatedActionBase, tavrel::actions::InteractiveElementAction)
    .field("animated", &AnimatedActionBase::animated)
    .field("curve", &AnimatedActionBase::curve)
    .field("delay", &AnimatedActionBase::delay)
    .field("duration", &AnimatedActionBase::duration);
