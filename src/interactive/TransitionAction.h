#pragma once
// An action that does its work between a "before" and an "after" transition:
// the before transition (its own template, else GlobalSettings') runs while
// the element's viewpoint is locked against input; when it finishes the work
// runs, then the after transition. Without a before transition the work runs
// at once and no after transition runs.
//
// Failures leave no lock behind: a before transition that throws while it is
// prepared cancels the click (the error is logged); an action destroyed while
// its before transition runs (its element's instance went) drops that
// transition, unlocks and does no work; an Invoke while the before
// transition runs is ignored.
#include "engine/core/Ref.h"
#include "src/interactive/InteractiveElementAction.h"

namespace tavrel::transitions {
class Transition;
}

namespace tavrel::actions {

class TransitionAction : public InteractiveElementAction {
 public:
  engine::Ref<engine::GameObject> beforeTransitionPrefab;
  engine::Ref<engine::GameObject> afterTransitionPrefab;

  using InteractiveElementAction::Invoke;
  void Invoke(elements::InteractiveElement* element) override;
  virtual void InvokeAction(elements::InteractiveElement* element) = 0;

  // Whether a before transition of this action is running.
  bool isWaiting() const { return static_cast<bool>(_before); }

 protected:
  // A copy of the template's transition; none for none.
  transitions::Transition* GetTransition(engine::GameObject* prefab) const;
  void OnDestroy() override;

 private:
  REFLECTED(TransitionAction);

  void OnBeforeFinished(transitions::Transition& before, engine::Ref<elements::InteractiveElement> element);
  void ReleaseLock();

  engine::Ref<transitions::Transition> _before;
  engine::Ref<Pano> _locked;
};

}  // namespace tavrel::actions
