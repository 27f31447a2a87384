/*
 * Keeps the two language signals and a cached reference to the settings asset in the current
 * World, while the languages themselves live in the asset. The static getters reach the asset
 * through Instance(); the two updating methods work on the object they are called on and then
 * invoke the matching signal.
 */
#include "src/data/Localization.h"

#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/World.h"
#include "src/data/EnumNames.h"

namespace promenade {

namespace {

struct LocalizationState {
  Localization::LocalizationEvent onAvailableLanguagesChanged;
  Localization::LocalizationEvent onCurrentLanguageChanged;
  engine::Ref<Localization> instance;
};

LocalizationState& State() { return engine::World::Current().State<LocalizationState>(); }

}  // namespace

Localization::LocalizationEvent& Localization::OnAvailableLanguagesChanged() {
  return State().onAvailableLanguagesChanged;
}

Localization::LocalizationEvent& Localization::OnCurrentLanguageChanged() { return State().onCurrentLanguageChanged; }

engine::Ref<Localization> Localization::Instance() {
  auto& state = State();
  // A cached reference whose asset has died tests false, so the search runs again. When nothing is
  // found the cache stays empty and the next call searches anew.
  if (!state.instance) state.instance = engine::AssetStore::Of(engine::World::Current()).FindFirst<Localization>();
  return state.instance;
}

const std::set<Localization::Language>* Localization::AvailableLanguages() {
  auto instance = Instance();
  // Points into the asset, so it must not be kept beyond the asset's life.
  return instance ? &instance->_availableLanguages : nullptr;
}

Localization::Language Localization::CurrentLanguage() {
  auto instance = Instance();
  if (!instance) throw engine::NullReferenceError("Localization : no Localization asset is loaded");
  return instance->_currentLanguage;
}

void Localization::SetCurrentLanguage(Language language) {
  // Tested before equality: with only FRENCH and ENGLISH on offer, GERMAN is logged and refused,
  // and no signal fires.
  if (!_availableLanguages.contains(language)) {
    engine::LogError("Localization : can't change current language to " + MemberName(language) +
                     " because it's not available.");
    return;
  }
  if (language == _currentLanguage) return;
  // Stored before the signal, so a subscriber calling CurrentLanguage() on the cached asset reads
  // the new language.
  _currentLanguage = language;
  OnCurrentLanguageChanged().Invoke();
}

void Localization::UpdateAvailableLanguages() {
  // Inserting French twice changes nothing, but the signal fires either way.
  _availableLanguages.insert(Language::FRENCH);
  OnAvailableLanguagesChanged().Invoke();
}

}  // namespace promenade

using promenade::Localization;
REFLECT_ENUM(promenade::Localization::Language, NONE, FRENCH, ENGLISH, GERMAN, SPANISH, ITALIAN);
REFLECT_CLASS(Localization, promenade::DataObject)
    .field("_availableLanguages", &Localization::_availableLanguages)
    .field("_currentLanguage", &Localization::_currentLanguage)
    .method("SetCurrentLanguage", &Localization::SetCurrentLanguage);
