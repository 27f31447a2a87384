#include "src/interactive/transitions/TimeBasedTransition.h"

#include "engine/reflect/Reflect.h"

namespace tavrel::transitions {

void TimeBasedTransition::OnProcess() {
  // A duration of 0 (or less) ends at the first step, on the curve's end value.
  progress = _duration > 0 ? progress + world().deltaTime() / _duration : 1;
  finished = progress >= 1;
  if (finished) progress = 1;
  Process();
}

}  // namespace tavrel::transitions

using tavrel::transitions::TimeBasedTransition;
REFLECT_CLASS(TimeBasedTransition, tavrel::transitions::Transition)
    .field("_duration", &TimeBasedTransition::_duration)
    .field("_curve", &TimeBasedTransition::_curve);
