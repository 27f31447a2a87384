/*
 * Links a clickable object to one content, handing that content to a shared variable on a click
 * and running responses that the scene sets up. Spawn fills in a copied entry, and Start then
 * reads the content it was given.
 */
#include "src/ui/UIContentEntry.h"

#include "engine/assets/Instantiate.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "src/data/Content.h"
#include "src/data/ContentVariable.h"

namespace promenade {

void UIContentEntry::Start() {
  if (attachedContent && Content::IsContentSeen(*attachedContent)) _ifSeen.Invoke();
}

void UIContentEntry::OnPointerClick(engine::ui::PointerEventData&) {
  // An empty content is stored too, which replaces whatever the variable held.
  if (_variableToSet) _variableToSet->SetValue(attachedContent);
  // An entry without content (a configuration fault) has nothing to mark.
  if (attachedContent) {
    Content::SetContentSeen(*attachedContent);
    _ifSeen.Invoke();
  }
  _onClick.Invoke();
}

// The content must not be empty when the template has a label, since its title is read unchecked.
// Inactive children are searched too, so parts switched off in the template are still filled.
engine::GameObject& UIContentEntry::Spawn(const engine::GameObject& entryTemplate, engine::Transform& parent,
                                          const engine::Ref<Content>& content) {
  engine::GameObject& entry = engine::Instantiate(entryTemplate, &parent);
  constexpr bool includeInactive = true;
  if (auto* label = entry.GetComponentInChildren<engine::ui::Text>(includeInactive))
    label->SetText(content->Title().value_or(""));
  if (auto* contentEntry = entry.GetComponentInChildren<UIContentEntry>(includeInactive))
    contentEntry->attachedContent = content;
  return entry;
}

}  // namespace promenade

using promenade::UIContentEntry;
REFLECT_CLASS(UIContentEntry, engine::Component)
    .field("attachedContent", &UIContentEntry::attachedContent)
    .field("_variableToSet", &UIContentEntry::_variableToSet)
    .field("_onClick", &UIContentEntry::_onClick)
    .field("_ifSeen", &UIContentEntry::_ifSeen);
