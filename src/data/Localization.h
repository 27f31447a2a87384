#pragma once
// The tour's language settings: the languages it offers and the one shown.
// One such asset is loaded with the tour; it is found without a reference.
// The subscriber lists and the cached instance are app-wide, kept per World.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/events/Signal.h"
#include "src/data/DataObject.h"

namespace promenade {

class Localization : public DataObject {
 public:
  enum class Language : std::int32_t { NONE = 0, FRENCH = 1, ENGLISH = 2, GERMAN = 3, SPANISH = 4, ITALIAN = 5 };
  // Subscribers run in the order they subscribed.
  using LocalizationEvent = engine::Signal<>;

  Localization() = default;

  static LocalizationEvent& OnAvailableLanguagesChanged();
  static LocalizationEvent& OnCurrentLanguageChanged();

  // The cached settings asset while it lives, else the first one the asset
  // store knows (stored ones first), which is then cached.
  static engine::Ref<Localization> Instance();
  // None when no settings asset is loaded.
  static const std::set<Language>* AvailableLanguages();
  // Throws engine::NullReferenceError when no settings asset is loaded.
  static Language CurrentLanguage();

  // Refuses a language the tour does not offer; changing it runs the
  // subscribers of OnCurrentLanguageChanged.
  void SetCurrentLanguage(Language language);
  // Authoring: makes sure French is offered, then tells the subscribers.
  void UpdateAvailableLanguages();

  std::set<Language> _availableLanguages;
  Language _currentLanguage = Language::FRENCH;
};

}  // namespace promenade
