#include "src/interactive/SetGameObjectActive.h"

#include "engine/reflect/Reflect.h"

namespace tavrel::actions {

void SetGameObjectActive::InvokeAction(elements::InteractiveElement*) {
  // Copied: activating an object runs its components, which may change the list.
  for (const Item& item : std::vector<Item>(items))
    if (item.target) item.target->SetActive(item.value);
}

}  // namespace tavrel::actions

using tavrel::actions::SetGameObjectActive;
REFLECT_CLASS_NAMED(SetGameObjectActive::Item, "SetGameObjectActive.Item")
    .field("target", &SetGameObjectActive::Item::target)
    .field("value", &SetGameObjectActive::Item::value);
REFLECT_CLASS(SetGameObjectActive, tavrel::actions::TransitionAction).field("items", &SetGameObjectActive::items);
