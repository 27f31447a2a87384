#pragma once
// A value per language, the FRENCH entry being the default. An entry may
// hold none (an empty reference, or no string), which is not the same as an
// empty string: only none falls back to French.
#include <map>
#include <optional>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/reflect/Serializer.h"
#include "src/data/Localization.h"

namespace promenade {

namespace detail {
// What an entry holds: references are none when empty or dead, other values
// are wrapped in an optional.
template <class T>
struct LocalizedEntry {
  using Type = std::optional<T>;
  static bool IsNone(const Type& value) { return !value.has_value(); }
};
template <class U>
struct LocalizedEntry<engine::Ref<U>> {
  using Type = engine::Ref<U>;
  static bool IsNone(const Type& value) { return !value; }
};
}  // namespace detail

template <class T>
class Localized {
 public:
  using Language = Localization::Language;
  using Value = typename detail::LocalizedEntry<T>::Type;
  using Translations = std::map<Language, Value>;

  // The entry of the current language, or the French one when it holds none
  // (or, in data never normalised, is missing).
  Value CurrentTranslation() const {
    auto entry = _translations.find(Localization::CurrentLanguage());
    if (entry != _translations.end() && !detail::LocalizedEntry<T>::IsNone(entry->second)) return entry->second;
    return Default();
  }
  void SetCurrentTranslation(Value value) { _translations[Localization::CurrentLanguage()] = std::move(value); }

  Value Default() const {
    auto french = _translations.find(Language::FRENCH);
    return french == _translations.end() ? Value{} : french->second;
  }
  void SetDefault(Value value) { _translations[Language::FRENCH] = std::move(value); }

  // Keeps exactly one entry per available language: entries of other
  // languages go, with their values; missing ones are added holding none.
  // Does nothing when no settings asset is loaded.
  void UpdateAvailableLanguages() {
    const auto* available = Localization::AvailableLanguages();
    if (!available) return;
    Translations kept;
    for (Language language : *available) {
      auto entry = _translations.find(language);
      kept.emplace(language, entry == _translations.end() ? Value{} : std::move(entry->second));
    }
    _translations = std::move(kept);
  }

  const Translations& translations() const { return _translations; }
  Translations& translations() { return _translations; }

 private:
  Translations _translations;
};

}  // namespace promenade

// In tour files a translated value is its map: {"FRENCH": ..., "ENGLISH": ...}.
template <class T>
struct engine::reflect::Serializer<promenade::Localized<T>> {
  using Translations = typename promenade::Localized<T>::Translations;
  static void Read(const Json& json, promenade::Localized<T>& value, ReadContext& context) {
    Serializer<Translations>::Read(json, value.translations(), context);
  }
  static Json Write(const promenade::Localized<T>& value, WriteContext& context) {
    return Serializer<Translations>::Write(value.translations(), context);
  }
  static std::string Describe() { return Serializer<Translations>::Describe(); }
};
