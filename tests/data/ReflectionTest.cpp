// Tour files hold the data layer's assets by their field names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/reflect/ClassInfo.h"
#include "engine/reflect/ReadContext.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/WriteContext.h"
#include "src/data/Content.h"
#include "src/data/ContentVariable.h"
#include "src/data/Event.h"
#include "src/data/EventListener.h"
#include "src/data/FloatVariable.h"
#include "src/data/Localization.h"
#include "src/data/Panorama.h"
#include "src/data/QuizGame.h"
#include "tests/data/DataFixture.h"

namespace promenade {
namespace {

using engine::Json;
using engine::reflect::Registry;

// References by object name, as the asset store resolves them by id.
class ByName : public engine::reflect::ReadContext {
 public:
  // The objects are kept as plain pointers, so they must outlive the reading.
  ByName(engine::Problems& problems, std::vector<engine::Object*> objects)
      : ReadContext(problems), _objects(std::move(objects)) {}

 protected:
  // A linear search in which the first object with the name wins. A failed lookup returns the
  // reason as text, which becomes a problem for the reader to report.
  engine::reflect::Resolution Resolve(const Json& reference, const engine::reflect::ReferenceSlot&) override {
    for (engine::Object* object : _objects)
      if (reference.contains("$ref") && object->name() == reference["$ref"]) return {object, ""};
    return {nullptr, "no object " + reference.dump()};
  }

 private:
  std::vector<engine::Object*> _objects;
};

class ReflectionTest : public testing::DataTest {
 protected:
  // Reads the JSON into the object and expects no problems at all. Targets are the objects that
  // its references may name; a reference to anything else fails the test.
  void Read(engine::Object& object, const char* json, std::vector<engine::Object*> targets = {}) {
    engine::Problems problems;
    ByName context(problems, std::move(targets));
    // The class is looked up from the object itself, since the parameter is just the common base
    // type.
    Registry::Instance().ClassOf(object)->ReadFields(object, Json::parse(json), context);
    // Has to come before the comparison, so that problems found while finishing are counted too.
    context.Finish();
    EXPECT_EQ(problems, engine::Problems{});
  }
};

TEST_F(ReflectionTest, ReadsAContentWithItsTranslationsAsMaps) {
  Panorama panorama;
  // References are matched by name, so the target must be named before the JSON is read.
  panorama.SetName("pano-pont");
  Content content;
  Read(content, R"({
    "id": "poi-pont", "type": "POI", "index": 1, "locked": true, "credits": "Ville de Paris",
    "_localizedTitle": {"FRENCH": "Le Pont Neuf", "ENGLISH": null},
    "_localizedAdultText": {"FRENCH": "", "ENGLISH": "Built in 1578"},
    "_localizedAsset": {"FRENCH": {"$ref": "pano-pont"}},
    "location": [12.5, -3]
  })", {&panorama});
  EXPECT_EQ(content.id, "poi-pont");
  EXPECT_EQ(content.type, Content::ContentType::POI);
  EXPECT_TRUE(content.locked);
  // A null in the file becomes an entry without a value, not a missing entry and not an empty
  // string.
  EXPECT_EQ(content._localizedTitle.translations(),
            (Localized<std::string>::Translations{{Language::FRENCH, "Le Pont Neuf"}, {Language::ENGLISH, std::nullopt}}));
  EXPECT_EQ(content._localizedAdultText.Default(), "") << "empty is kept apart from none";
  // The asset is looked up for the current language, which is French here, the one language the
  // file gives an asset for.
  EXPECT_EQ(content.AttachedAsset().get(), &panorama);
  EXPECT_EQ(content.location, engine::Vector2(12.5f, -3));

  engine::reflect::WriteContext writing;
  Json written = Registry::Instance().Of<Content>()->WriteFields(content, writing);
  // Writing turns the entry without a value back into null, so a round trip does not lose the
  // difference.
  EXPECT_EQ(written["_localizedTitle"], (Json{{"FRENCH", "Le Pont Neuf"}, {"ENGLISH", nullptr}}));
}

TEST_F(ReflectionTest, ReadsPanoramasQuizzesVariablesAndTheLocalization) {
  Content hotspot;
  hotspot.SetName("hs-statue");
  Panorama panorama;
  // The three face sets show a filled one, one with an explicit null texture and an empty object;
  // all of them must be read without a problem.
  Read(panorama, R"({"canBlend": true, "_blend": 0.5,
                     "faces": [{"hotspots": [{"$ref": "hs-statue"}], "_localizedLabel": {"FRENCH": "Jour", "ENGLISH": "Day"}},
                               {"front": null}, {}]})", {&hotspot});
  ASSERT_EQ(panorama.FacesCount(), 3);
  EXPECT_EQ(panorama.faces[0].hotspots.at(0).get(), &hotspot);
  EXPECT_EQ(panorama.faces[0]._localizedLabel.Default(), "Jour");
  EXPECT_EQ(panorama.faces[0]._localizedLabel.translations().at(Language::ENGLISH), "Day");
  EXPECT_EQ(panorama.blend(), 0.5f);
  // Reading fills the blend field directly and does not choose a pair. For 3 sets a blend of 0.5
  // set at run time would give index 1, but the index is still 0 here.
  EXPECT_EQ(panorama.primaryFacesIndex(), 0) << "the pair is chosen at run time";

  QuizGame quiz;
  // The second item leaves out the answer flag and the feedback, which must be accepted as well.
  Read(quiz, R"({"question": "Qui ?", "isVisualQuiz": false,
                 "items": [{"label": "Henri IV", "isCorrectAnswer": true, "feedback": "Oui"}, {"label": "Louis XIV"}]})");
  ASSERT_EQ(quiz.items.size(), 2u);
  EXPECT_TRUE(quiz.items[0].isCorrectAnswer);

  ContentVariable current;
  // The variable's value is a reference, so it resolves to the very object passed in and not to a
  // copy.
  Read(current, R"({"_value": {"$ref": "hs-statue"}})", {&hotspot});
  EXPECT_EQ(current.Value().get(), &hotspot);

  // A separate object that is never added to the store, so the fixture's settings stay as they
  // are. Languages are read by name, both in the list and as a single value.
  Localization settings;
  Read(settings, R"({"_availableLanguages": ["FRENCH", "GERMAN"], "_currentLanguage": "GERMAN"})");
  EXPECT_EQ(settings._availableLanguages, (std::set<Language>{Language::FRENCH, Language::GERMAN}));
  EXPECT_EQ(settings._currentLanguage, Language::GERMAN);
}

TEST_F(ReflectionTest, AListenerFromDataRunsItsStoredCallsWhenItsEventIsRaised) {
  Event changed;
  changed.SetName("OnPOIChanged");
  FloatVariable blend;
  blend.SetName("Blend");
  // Inactive until the data is read, because the listener needs its event at the moment it is
  // enabled.
  auto& object = world.CreateGameObject("Display", nullptr, false);
  auto& listener = object.AddComponent<EventListener>();
  // The stored call names a target, a method and an argument. Raising the event must therefore do
  // the same as calling SetValue(0.75) on the variable.
  Read(listener, R"({"listenedEvent": {"$ref": "OnPOIChanged"},
                     "response": [{"target": {"$ref": "Blend"}, "method": "SetValue", "arg": 0.75}]})",
       {&changed, &blend});
  object.SetActive(true);
  changed.Raise();
  EXPECT_EQ(blend.Value(), 0.75f);
  // The event is local to this test and is destroyed before the fixture's world. Deactivating the
  // object takes the listener off the event while it still exists.
  object.SetActive(false);
}

TEST_F(ReflectionTest, RegistersTheClassesUnderTheirOwnNames) {
  // Data files refer to classes by these strings, so renaming a class without keeping its
  // registered name would show up here.
  for (const char* name : {"DataObject", "Event", "EventListener", "FloatVariable", "StringVariable", "SpriteVariable",
                           "AudioClipVariable", "ContentVariable", "ContentGroupVariable", "Content", "ContentGroup",
                           "Lexicon", "QuizGame", "QuizItem", "Panorama", "CubeFaces", "Localization", "LocalizedText",
                           "LocalizedImage"})
    EXPECT_NE(Registry::Instance().Find(name), nullptr) << name;
  // The registered base classes must form a chain as well, since creation by type asks whether a
  // class inherits from DataObject.
  EXPECT_TRUE(Registry::Instance().Find("ContentVariable")->IsA(*Registry::Instance().Find("DataObject")));
}

}  // namespace
}  // namespace promenade
