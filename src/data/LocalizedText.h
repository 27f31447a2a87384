#pragma once
// Shows a localized string on the text label of its scene object and
// follows language changes while it is active.
#include "engine/core/Ref.h"
#include "engine/reflect/Access.h"
#include "src/data/LanguageSubscription.h"
#include "engine/scene/Component.h"
#include "src/data/Localized.h"
#include "src/data/UiStandIns.h"

namespace promenade {

class LocalizedText : public engine::Component {
 public:
  Localized<std::string> _text;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  REFLECTED(LocalizedText);
  void Refresh();

  engine::Ref<TextLabel> _textComponent;
  LanguageSubscription _subscription;
};

}  // namespace promenade
