/*
 * Announces actions as they start, through one signal per world. Listeners receive the action
 * itself by reference.
 */
#include "src/interactive/InteractiveElementAction.h"

#include "engine/reflect/Reflect.h"

namespace tavrel::actions {

namespace {
struct ActionEvents {
  engine::Signal<InteractiveElementAction&> started;
};
}  // namespace

engine::Signal<InteractiveElementAction&>& InteractiveElementAction::OnActionStarted(engine::World& world) {
  return world.State<ActionEvents>().started;
}

// A derived action that overrides Start must call this one, or its start goes unannounced.
void InteractiveElementAction::Start() {
  auto& started = OnActionStarted(world());
  if (started.size() > 0) started(*this);
}

}  // namespace tavrel::actions

using tavrel::actions::InteractiveElementAction;
// Invoke is overloaded, so the cast selects the form that takes an element.
REFLECT_CLASS(InteractiveElementAction)
    .method("Invoke", static_cast<void (InteractiveElementAction::*)(tavrel::elements::InteractiveElement*)>(
                          &InteractiveElementAction::Invoke));
