#pragma once
// Runs its children one after the other: each is prepared and started, with
// the composite's element, when its turn comes, and steps itself from the
// next frame on. The composite finishes at its first step after the last.
// It runs once (index is never reset).
#include "src/interactive/transitions/CombinedTransition.h"

namespace tavrel::transitions {

class ConsecutiveTransitions : public CombinedTransition {
 public:
  int index = -1;
  engine::Ref<Transition> active;

  void OnProcess() override;

 private:
  REFLECTED(ConsecutiveTransitions);
};

}  // namespace tavrel::transitions
