#pragma once
// A pause of duration seconds (in a consecutive composite, between two others).
#include "src/interactive/transitions/TimeBasedTransition.h"

namespace tavrel::transitions {

class DelayTransition : public TimeBasedTransition {};

}  // namespace tavrel::transitions
