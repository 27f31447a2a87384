#pragma once
// A transition that lasts duration seconds: each step moves progress on by
// the frame time, and the derived transition applies the curve's value at
// that progress. The last step always applies the curve at exactly 1.
#include "engine/core/AnimationCurve.h"
#include "src/interactive/transitions/Transition.h"

namespace tavrel::transitions {

class TimeBasedTransition : public Transition {
 public:
  float duration() const { return _duration; }
  const engine::AnimationCurve& curve() const { return _curve; }
  float curvedProgress() const { return _curve.Evaluate(progress); }

  void OnProcess() override;

  float _duration = 1;
  engine::AnimationCurve _curve;  // the straight line from (0, 0) to (1, 1)

 protected:
  // 0 to 1; not reset by Init, since a transition runs once, from a fresh copy.
  float progress = 0;

 private:
  REFLECTED(TimeBasedTransition);
};

}  // namespace tavrel::transitions
