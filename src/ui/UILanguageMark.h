#pragma once
// Marks a language's button while that language is the current one: its mark
// object is active exactly then. It follows every change of language while
// it is active, and looks again when it becomes active.
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "src/data/LanguageSubscription.h"
#include "src/data/Localization.h"

namespace engine {
class GameObject;
}

namespace promenade {

class UILanguageMark : public engine::Component {
 public:
  void Refresh();

  Localization::Language language = Localization::Language::FRENCH;
  engine::Ref<engine::GameObject> _mark;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  LanguageSubscription _subscription;
};

}  // namespace promenade
