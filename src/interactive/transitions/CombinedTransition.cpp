/*
 * Links the children to their composite. Init only sets parent; it neither initialises nor starts
 * a child, which is left to derived classes.
 */
#include "src/interactive/transitions/CombinedTransition.h"

#include "engine/reflect/Reflect.h"

namespace tavrel::transitions {

void CombinedTransition::Init() {
  for (const auto& child : transitions)
    if (child) child->parent = this;
}

}  // namespace tavrel::transitions

using tavrel::transitions::CombinedTransition;
REFLECT_CLASS(CombinedTransition, tavrel::transitions::Transition)
    .field("transitions", &CombinedTransition::transitions);
