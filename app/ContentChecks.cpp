/*
 * Looks through a tour's stored contents and quizzes for what would leave a visitor with nothing,
 * and returns the findings as problems or warnings. CheckContent first gathers facts about the
 * whole tour: whether something switches to the children's audience, which languages it offers,
 * and which POIs the scenes give a position. The checks for a single content then depend on those
 * facts, so they must be complete before the first content is checked. A Checker collects the
 * findings and ties each to its asset's place in the tour's files.
 */
#include "app/ContentChecks.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/WriteContext.h"
#include "engine/scene/GameObject.h"
#include "src/data/Content.h"
#include "src/data/EnumNames.h"
#include "src/data/Panorama.h"
#include "src/data/QuizGame.h"
#include "src/map/MapDistanceNotification.h"
#include "src/data/Media.h"

namespace promenade {

namespace {

using Language = Localization::Language;
using Type = Content::ContentType;

// Keeps a reference to the store, which must outlive it.
class Checker {
 public:
  explicit Checker(const engine::AssetStore& store) : _store(store) {}

  // The field is a path such as "/coordinates", or empty when the finding concerns the asset as a
  // whole. Findings are errors unless warning is set.
  void Report(const engine::Object& asset, std::string_view field, std::string message, bool warning = false) {
    engine::Problem problem = _store.PlaceOf(asset, field);
    problem.message = std::move(message);
    problem.warning = warning;
    _problems.push_back(std::move(problem));
  }
  // Moves the list out, so it is called once, at the end.
  engine::Problems Take() { return std::move(_problems); }

 private:
  const engine::AssetStore& _store;
  engine::Problems _problems;
};

// The entry a visitor of that language is shown: its own, else the French one.
template <class T>
typename Localized<T>::Value Shown(const Localized<T>& value, Language language) {
  auto entry = value.translations().find(language);
  // An entry that is present but holds none counts as missing and falls through to the default.
  if (entry != value.translations().end() && !detail::LocalizedEntry<T>::IsNone(entry->second)) return entry->second;
  return value.Default();
}

template <class T>
bool AnyEntry(const Localized<T>& value) {
  return std::any_of(value.translations().begin(), value.translations().end(),
                     [](const auto& entry) { return !detail::LocalizedEntry<T>::IsNone(entry.second); });
}

// One language with a panorama or a sprite is enough. An empty entry gives a null pointer, on
// which both casts yield null.
bool OpensAPlace(const Localized<Content::Asset>& asset) {
  return std::any_of(asset.translations().begin(), asset.translations().end(), [](const auto& entry) {
    const engine::Object* attached = entry.second.get();
    return dynamic_cast<const Panorama*>(attached) || dynamic_cast<const Sprite*>(attached);
  });
}

// Fields that the code reads only for some kinds of content, and that no
// template of the tour reads either.
void CheckFields(const engine::AssetStore& store, const Content& content, Checker& checker) {
  // The member is read through a pointer to member, so one loop serves both fields; why ends the
  // sentence of the warning.
  struct KindField {
    const char* name;
    engine::Vector2 Content::*member;
    std::vector<Type> readers;
    const char* why;
  };
  static const KindField kFields[] = {
      {"coordinates", &Content::coordinates, {Type::POI}, "only a POI has a place on the map"},
      {"location", &Content::location, {Type::POI, Type::HOTSPOT},
       "only a hotspot (its pan and tilt) and a POI (the view it opens on) have one"},
  };
  for (const KindField& field : kFields) {
    // [0, 0] stands for a field that was not set, so it isn't reported.
    if (content.*field.member == engine::Vector2{0, 0} || store.ReadByTemplate(content, field.name)) continue;
    // A HOTSPOT with coordinates, for instance, isn't among the readers of that field and gets a
    // warning, while its location passes.
    if (std::find(field.readers.begin(), field.readers.end(), content.type) != field.readers.end()) continue;
    checker.Report(content, std::string("/") + field.name,
                   "nothing reads \"" + std::string(field.name) + "\" of a content of type " + MemberName(content.type) +
                       ": " + field.why + ", and no template reads it",
                   true);
  }
}

// Where the tour is walked on a map; then every POI needs a position.
struct Spots {
  bool announced = false;                 // a scene announces POIs by their position
  std::set<const Content*> placed;        // POIs a proximity spot of a scene gives a position
};

void CheckPlace(const Content& poi, const Spots& spots, Checker& checker) {
  if (poi.type != Type::POI) return;
  // A position matters only when something announces POIs by it. Either the POI's own coordinates
  // or a proximity spot will do.
  if (spots.announced && poi.coordinates == engine::Vector2{0, 0} && !spots.placed.contains(&poi))
    checker.Report(poi, "", "the POI \"" + poi.name() + "\" has no position: set \"coordinates\" to [longitude, latitude]");
  // Independent of the position check, so one POI can be reported twice.
  if (!OpensAPlace(poi._localizedAsset))
    checker.Report(poi, "", "the POI \"" + poi.name() + "\" has no panorama: attach one in \"_localizedAsset\"");
}

// Children's texts fall back to French only, never to the adults' text.
void CheckForChildren(const Content& content, const std::vector<Language>& languages, Checker& checker) {
  // A content with no attached asset in either field was written without one, so the asset warning
  // below doesn't apply to it.
  const bool hasAsset = AnyEntry(content._localizedAsset) || AnyEntry(content._localizedChildrenAsset);
  for (Language language : languages) {
    const std::string name = MemberName(language);
    // Reported where an adult reads something and a child doesn't. Since adults fall back to
    // French too, a French adult text with no children's text gives two warnings in a tour offered
    // in French and English.
    if (Shown(content._localizedAdultText, language) && !Shown(content._localizedChildrenText, language))
      checker.Report(content, "/_localizedChildrenText",
                     "the content \"" + content.name() + "\" has no children's text in " + name +
                         ", and the tour offers the children's audience: a child reads nothing there",
                     true);
    // Unlike texts, a child's asset may come from the adults' field, so both must be empty in this
    // language. That happens when the asset exists only in some other language.
    if (hasAsset && !Shown(content._localizedChildrenAsset, language) && !Shown(content._localizedAsset, language))
      checker.Report(content, "/_localizedAsset",
                     "the content \"" + content.name() + "\" has no attached asset in " + name +
                         ", and the tour offers the children's audience: a child finds nothing there",
                     true);
  }
}

void CheckQuiz(const QuizGame& quiz, Checker& checker) {
  // none_of is true of an empty list, so a quiz without items is reported as well.
  if (std::none_of(quiz.items.begin(), quiz.items.end(), [](const QuizGame::QuizItem& item) { return item.isCorrectAnswer; }))
    checker.Report(quiz, "/items", "the quiz \"" + quiz.name() + "\" has no right answer: set \"isCorrectAnswer\" on one of its items");
}

// A tour with a scene of its own may give a POI's position in its
// proximity spots instead of the POI.
void AddSpots(const engine::GameObject& object, Spots& spots) {
  for (const auto& component : object.components())
    if (const auto* notification = dynamic_cast<const MapDistanceNotification*>(component.get())) {
      // The component alone is enough to make positions matter, even when its list of spots is
      // empty.
      spots.announced = true;
      for (const auto& spot : notification->notificationSpots)
        if (spot.poiContent && spot.coordinates != engine::Vector2{0, 0}) spots.placed.insert(spot.poiContent.get());
    }
  // Goes down the whole tree of objects, as a notification may sit at any depth.
  for (const auto& child : object.children()) AddSpots(*child, spots);
}

// A stored call that switches to the children's audience, as the written
// JSON of a component shows it: {"method": "SetCurrentAudience", "arg": "CHILD"}.
bool SwitchesToChildren(const engine::Json& json) {
  // The object test comes first because value() throws on other kinds of JSON.
  if (json.is_object() && json.value("method", "") == "SetCurrentAudience" && json.value("arg", engine::Json()) == "CHILD")
    return true;
  // Ends the recursion at plain values. Iterating over a string or a number yields that same value
  // again, so the search would not stop there.
  if (!json.is_structured()) return false;
  return std::any_of(json.begin(), json.end(), [](const engine::Json& member) { return SwitchesToChildren(member); });
}

// Searches the written form of a component's fields instead of its C++ type, so a stored call is
// found in whichever registered component holds it, however deeply nested. A component without a
// registered class is skipped.
bool OffersChildren(const engine::GameObject& object) {
  for (const auto& component : object.components()) {
    const auto* info = engine::reflect::Registry::Instance().ClassOf(*component);
    engine::reflect::WriteContext context;
    if (info && SwitchesToChildren(info->WriteFields(*component, context))) return true;
  }
  return std::any_of(object.children().begin(), object.children().end(),
                     [](const auto& child) { return OffersChildren(*child); });
}

bool OffersChildren(const engine::AssetStore& store, const std::vector<SceneRoots>& scenes) {
  for (const SceneRoots& scene : scenes)
    for (const engine::GameObject* root : scene.roots)
      if (OffersChildren(*root)) return true;
  // Templates are searched too, as the switch may be in an object that no scene holds at its
  // start.
  for (const engine::GameObject* root : store.templates())
    if (OffersChildren(*root)) return true;
  return false;
}

// Turns the tour's language names into enum values. A name the registry doesn't know is dropped,
// and when none is left the tour counts as French.
std::vector<Language> OfferedLanguages(const engine::AssetStore& store) {
  std::vector<Language> languages;
  const auto* info = engine::reflect::Registry::Instance().FindEnum(std::type_index(typeid(Language)));
  for (const std::string& name : store.tour().languages)
    if (std::optional<std::int64_t> number = info ? info->ValueOf(name) : std::nullopt)
      languages.push_back(static_cast<Language>(*number));
  if (languages.empty()) languages.push_back(Language::FRENCH);
  return languages;
}

}  // namespace

engine::Problems CheckContent(const engine::AssetStore& store, const std::vector<SceneRoots>& scenes) {
  Checker checker(store);
  const bool children = OffersChildren(store, scenes);
  const std::vector<Language> languages = OfferedLanguages(store);
  Spots spots;
  // The standard app counts as announcing POIs by position from the outset; with a scene of its
  // own, a tour counts so once AddSpots finds a notification.
  spots.announced = store.tour().standardApp;
  for (const SceneRoots& scene : scenes)
    for (const engine::GameObject* root : scene.roots) AddSpots(*root, spots);
  for (const Content* content : store.FindAll<Content>()) {
    // Assets the store doesn't hold as stored ones are passed over.
    if (!store.IsStored(*content)) continue;
    CheckFields(store, *content, checker);
    CheckPlace(*content, spots, checker);
    if (children) CheckForChildren(*content, languages, checker);
  }
  for (const QuizGame* quiz : store.FindAll<QuizGame>())
    if (store.IsStored(*quiz)) CheckQuiz(*quiz, checker);
  return checker.Take();
}

}  // namespace promenade
