#include "src/interactive/transitions/ConsecutiveTransitions.h"

#include "engine/reflect/Reflect.h"

namespace tavrel::transitions {

void ConsecutiveTransitions::OnProcess() {
  // A child whose object is gone counts as finished, so the rest still runs.
  if (active && !active->finished) return;
  const int count = static_cast<int>(transitions.size());
  do {
    ++index;
  } while (index < count && !transitions[index]);
  if (index >= count) {
    index = count;
    active = nullptr;
    finished = true;
    return;
  }
  active = transitions[index];
  active->element = element;
  active->Init();
  active->StartTransition();
}

}  // namespace tavrel::transitions

using tavrel::transitions::ConsecutiveTransitions;
REFLECT_CLASS(ConsecutiveTransitions, tavrel::transitions::CombinedTransition);
