/*
 * Awake finds the label and fits the entries to the languages on offer, which Refresh relies on.
 */
#include "src/data/LocalizedText.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/GameObject.h"

namespace promenade {

void LocalizedText::Awake() {
  _textComponent = GetComponent<TextLabel>();
  _text.UpdateAvailableLanguages();
}

void LocalizedText::OnEnable() {
  _subscription.Subscribe(*this, [this] { Refresh(); });
}

void LocalizedText::OnDisable() { _subscription.Unsubscribe(); }

void LocalizedText::Start() { Refresh(); }

// CurrentTranslation() already falls back to French; value_or covers a French entry that holds
// none as well.
void LocalizedText::Refresh() { _textComponent->SetText(_text.CurrentTranslation().value_or("")); }

}  // namespace promenade

using promenade::LocalizedText;
REFLECT_CLASS(LocalizedText).field("_text", &LocalizedText::_text);
