/*
 * The composite prepares and starts its children, then does no more than watch their finished
 * flags, since each started child advances through its own Update.
 */
#include "src/interactive/transitions/SimultaneouslyTransitions.h"

#include <algorithm>

#include "engine/reflect/Reflect.h"

namespace tavrel::transitions {

void SimultaneouslyTransitions::Init() {
  CombinedTransition::Init();
  for (const auto& child : transitions)
    if (child) {
      // Set before the child's Init, which may already need the element.
      child->element = element;
      child->Init();
    }
}

void SimultaneouslyTransitions::StartTransition() {
  started = true;
  for (const auto& child : transitions)
    if (child) {
      child->StartTransition();
      child->Process();
    }
}

// A child whose object is gone reads as empty, so it holds nothing up.
void SimultaneouslyTransitions::OnProcess() {
  // With no children this is true at once, so an empty composite finishes at its first step.
  finished = std::all_of(transitions.begin(), transitions.end(),
                         [](const engine::Ref<Transition>& child) { return !child || child->finished; });
}

}  // namespace tavrel::transitions

REFLECT_CLASS(tavrel::transitions::SimultaneouslyTransitions, tavrel::transitions::CombinedTransition);
