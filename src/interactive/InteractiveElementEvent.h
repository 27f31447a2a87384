#pragma once
// The event of an interactive element: calls set in tour data, then listeners
// added by code, in the order they were added; the argument is the element.
#include "engine/events/Response.h"

namespace tavrel::elements {

class InteractiveElement;

class InteractiveElementEvent : public engine::Response<InteractiveElement*> {};

}  // namespace tavrel::elements
