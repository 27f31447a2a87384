#pragma once
// Events raised for every element of a kind before the element's own ones.
#include "engine/reflect/Access.h"
#include "src/interactive/InteractiveElement.h"
#include "src/viewer/Plugin.h"

namespace tavrel::elements {

class InteractiveElementGlobalActions : public Plugin {
 public:
  InteractiveElementEvent OnClick;
  InteractiveElementEvent OnPointerDown;
  InteractiveElementEvent OnPointerUp;
  InteractiveElementEvent OnPointerEnter;
  InteractiveElementEvent OnPointerExit;
  // Set once a manager on the same object has taken these actions as its own.
  bool hasOwner = false;
};

}  // namespace tavrel::elements
