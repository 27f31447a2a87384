#pragma once
// Runs its children side by side: all are prepared with the composite and
// started together, each showing its first state at once. The composite
// finishes in the step in which every child has finished.
#include "src/interactive/transitions/CombinedTransition.h"

namespace tavrel::transitions {

class SimultaneouslyTransitions : public CombinedTransition {
 public:
  void Init() override;
  void StartTransition() override;
  void OnProcess() override;
};

}  // namespace tavrel::transitions
