#pragma once
// Something that animates over time after an element was clicked: turns the
// view, zooms, scales elements, or covers the screen. A started transition
// advances one step each frame until it reports itself finished; it then
// raises OnFinish once and ends. Composites run their children one after the
// other or side by side, and nest.
#include "engine/core/Ref.h"
#include "engine/events/Signal.h"
#include "engine/reflect/Access.h"
#include "engine/scene/World.h"
#include "src/interactive/InteractiveElement.h"

namespace tavrel::transitions {

class Transition : public engine::Component {
 public:
  // Raised once, from the per-frame step in which the transition is seen finished.
  engine::Signal<Transition&> OnFinish;
  // The element the transition is about; may be none.
  engine::Ref<elements::InteractiveElement> element;
  bool finished = false;
  // The composite that holds this transition, if any.
  engine::Ref<Transition> parent;

  // The topmost composite above this transition (itself without a parent).
  Transition& rootTransition();

  virtual void Dispose();
  virtual void Finish();
  virtual void Init() {}
  virtual void OnProcess() { Process(); }
  virtual void Process() {}
  virtual void StartTransition() { started = true; }

  // Runs a transition nobody else prepares: element, Init, StartTransition, Process.
  void Execute(elements::InteractiveElement* element);
  bool isStarted() const { return started; }

  // A copy of the template (a new scene root) and its transition. None for
  // none; a template without a transition leaves no copy behind, with a warning.
  static Transition* Instantiate(engine::GameObject* prefab);

 protected:
  void Update() override { Step(); }
  // The per-frame step: OnProcess, then OnFinish and Finish once finished.
  void Step();

  bool started = false;

 private:
  REFLECTED(Transition);
};

}  // namespace tavrel::transitions
