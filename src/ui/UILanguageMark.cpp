/*
 * Keeps a mark object in line with the current language, with a subscription held from OnEnable to
 * OnDisable that runs Refresh on a change.
 */
#include "src/ui/UILanguageMark.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/GameObject.h"

namespace promenade {

void UILanguageMark::OnEnable() {
  _subscription.Subscribe(*this, [this] { Refresh(); });
  // The language may have changed while nothing was subscribed, so the mark is brought up to date
  // here.
  Refresh();
}

void UILanguageMark::OnDisable() { _subscription.Unsubscribe(); }

void UILanguageMark::Refresh() {
  if (_mark) _mark->SetActive(Localization::CurrentLanguage() == language);
}

}  // namespace promenade

using promenade::UILanguageMark;
REFLECT_CLASS(UILanguageMark, engine::Component)
    .field("language", &UILanguageMark::language)
    .field("_mark", &UILanguageMark::_mark)
    .method("Refresh", &UILanguageMark::Refresh);
