#pragma once
// An action bound to element events (in tour data, or by an element's quick
// actions): Invoke runs it for the element, which may be none.
#include "engine/events/Signal.h"
#include "engine/scene/World.h"
#include "src/interactive/InteractiveElement.h"

namespace tavrel::actions {

class InteractiveElementAction : public engine::Component {
 public:
  // App-wide: raised with each action when it starts.
  static engine::Signal<InteractiveElementAction&>& OnActionStarted(engine::World& world = engine::World::Current());

  virtual void Invoke(elements::InteractiveElement* element) = 0;
  // For responses that pass no argument.
  void Invoke() { Invoke(nullptr); }

 protected:
  void Start() override;
};

}  // namespace tavrel::actions
