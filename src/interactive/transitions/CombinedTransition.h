#pragma once
// A transition made of others (normally components of the same template);
// empty entries are skipped everywhere.
#include <vector>

#include "src/interactive/transitions/Transition.h"

namespace tavrel::transitions {

class CombinedTransition : public Transition {
 public:
  std::vector<engine::Ref<Transition>> transitions;

  // Makes this composite the parent of every child.
  void Init() override;

 protected:
  // After the children's steps, so the composite sees a child finished in
  // the frame it finished.
  void Update() override {}
  void LateUpdate() override { Step(); }

 private:
  REFLECTED(CombinedTransition);
};

}  // namespace tavrel::transitions
