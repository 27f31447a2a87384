// The generic parts of tour files: $forEach copies per matching asset, ${...}
// values read from the match, the tour and its look, templates made with
// values of their own, and the standard app a tour without a scene runs on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/support/TourClasses.h"
#include "tests/support/TourFolder.h"
#include "tests/support/WorldTest.h"

namespace {

using promenade::testing::TestGuide;
using promenade::testing::TestNote;
using promenade::testing::TourFolder;

// Three places in an order of their own, and a note that is no place.
constexpr const char* kNotes = R"([
  {"$class": "TestNote", "$id": "mill", "text": "place", "number": 3},
  {"$class": "TestNote", "$id": "gate", "text": "place", "number": 1},
  {"$class": "TestNote", "$id": "hint", "text": "other", "number": 2},
  {"$class": "TestNote", "$id": "bridge", "text": "place", "number": 2}
])";

// Leaves out hint, whose text is other, and sorts the rest by number: gate (1), bridge (2), mill
// (3). The expected orders below follow from this, not from the order in kNotes.
constexpr const char* kPlaces = R"({"class": "TestNote", "where": {"text": "place"}, "orderBy": "number"})";

// Both arguments are pasted in as raw JSON, so each may itself be an object with a nested
// $forEach. The match is always called n here; an inner query that needs another name is written
// out by hand.
std::string ForEach(const std::string& query, const std::string& each) {
  return R"({"$forEach": )" + query + R"(, "as": "n", "each": )" + each + "}";
}

// Gives each test an empty tour folder and the store of its world. A test first writes the files
// it is about, then calls Open, which adds the notes and reads the folder; a file written after
// that would come too late for the assets read there.
class TourExpansionTest : public promenade::testing::WorldTest {
 protected:
  // Returns void because ASSERT_TRUE can only be used in a function that does.
  void Open() {
    tour.Write("assets/notes.json", kNotes);
    ASSERT_TRUE(store.Open(tour.path()));
  }
  // An asset's name is the $id it was written with, so these lists can be compared with ids from
  // the JSON.
  std::vector<std::string> IdsOf(const std::vector<TestNote*>& notes) const {
    std::vector<std::string> ids;
    for (const TestNote* note : notes) ids.push_back(note->name());
    return ids;
  }

  TourFolder tour;
  engine::AssetStore& store = engine::AssetStore::Of(world);
};

TEST_F(TourExpansionTest, ACopyPerMatchInOrderWithTheMatchsValuesAndText) {
  tour.Write("tour.json", R"({"startScene": "scenes/main.json"})");
  // Read after notes.json, so it sees the places.
  tour.Write("assets/stops.json",
             "[" + ForEach(kPlaces, R"({"$class": "TestNote", "$id": "stop-${n.$id}", "number": "${n.number}",
                                        "text": "stop ${n.number|text}: ${n.$id}", "next": {"$ref": "${n.$id}"}})") +
                 R"(, {"$class": "TestNote", "$id": "last", "text": "${n}"}])");
  // The scene's copies refer to stop-gate, stop-bridge and stop-mill, ids that themselves came out
  // of the $forEach in stops.json.
  tour.Write("scenes/main.json", R"({"objects": [{"name": "Places", "children": [)" +
                                     ForEach(kPlaces, R"({"name": "${n.$id}", "components": [
                                       {"$class": "TestGuide", "greeting": "${n.number|text}", "note": {"$ref": "stop-${n.$id}"}}]})") +
                                     "]}]}");
  Open();

  auto stops = store.FindAll<TestNote>();
  // The four notes of notes.json come first, as that file is read first; what remains was made by
  // stops.json.
  stops.erase(stops.begin(), stops.begin() + 4);
  ASSERT_EQ(IdsOf(stops), (std::vector<std::string>{"stop-gate", "stop-bridge", "stop-mill", "last"}));
  // A value that is nothing but ${n.number} stays a number and fits the number field; inside a
  // longer text, as on the next line, it is written out.
  EXPECT_EQ(stops[1]->number, 2);
  EXPECT_EQ(stops[1]->text, "stop 2: bridge");
  EXPECT_EQ(stops[1]->next.get(), store.Find("bridge"));
  // Outside a copy, "n" means nothing: the problem names the file, line and place.
  ASSERT_EQ(store.problems().size(), 1u);
  EXPECT_EQ(store.problems()[0].ToString(),
            "assets/stops.json:2:162: /1/text: \"${n}\" names \"n\", which is not known here (known: look, tour)");

  engine::SceneLoad load = store.LoadScene(store.tour().startScene);
  // Counts this load's problems alone: the one from stops.json is still in the store, and yet this
  // is 0.
  ASSERT_EQ(load.problemCount, 0u);
  ASSERT_EQ(load.roots.size(), 1u);
  std::vector<std::string> names;
  const engine::Transform& places = load.roots[0]->transform();
  for (int i = 0; i < places.childCount(); ++i) names.push_back(places.GetChild(i).gameObject().name());
  EXPECT_EQ(names, (std::vector<std::string>{"gate", "bridge", "mill"}));
  auto* mill = load.roots[0]->transform().Find("mill")->gameObject().GetComponent<TestGuide>();
  ASSERT_NE(mill, nullptr);
  // The greeting is a text, so the number 3 had to pass through |text.
  EXPECT_EQ(mill->greeting, "3");
  EXPECT_EQ(mill->note.get(), store.Find("stop-mill"));
}

TEST_F(TourExpansionTest, QueriesNestItemsFilterAndEmptyMatchesLeaveNothing) {
  tour.Write("tour.json", R"({"startScene": "scenes/main.json"})");
  // Every pair of places, the inner query reading the outer match; items by reference or plain;
  // a query that matches nothing.
  tour.Write("assets/stops.json", "[" +
                                      ForEach(kPlaces, R"({"$forEach": {"items": [{"$ref": "gate"}, {"$ref": "hint"}, {"id": "x"}],
                                        "class": "TestNote", "where": {"number": {"$in": [1, 2, "${n.number}"]}}},
                                        "as": "m", "each": {"$class": "TestNote", "$id": "${n.$id}-${m.$id}"}})") +
                                      "," + ForEach(R"({"class": "TestNote", "where": {"text": "nowhere"}})", R"({"$class": "TestNote"})") +
                                      "]");
  // No note has the number 9, so the object Empty must load with no children, without a problem.
  tour.Write("scenes/main.json", R"({"objects": [{"name": "Empty", "children": [)" +
                                     ForEach(R"({"class": "TestNote", "where": {"number": 9}})", R"({"name": "x"})") + "]}]}");
  Open();

  EXPECT_EQ(store.problems(), engine::Problems{});
  auto all = store.FindAll<TestNote>();
  all.erase(all.begin(), all.begin() + 4);
  // Outer matches come in the order gate, bridge, mill, and inner ones in the order of the items.
  // For mill the inner list is [1, 2, 3]: gate (1) and hint (2) pass, while the plain item has no
  // number and drops out. That makes 3 x 2 = 6 notes, and the query for nowhere adds none.
  EXPECT_EQ(IdsOf(all), (std::vector<std::string>{"gate-gate", "gate-hint", "bridge-gate", "bridge-hint", "mill-gate", "mill-hint"}));
  engine::SceneLoad load = store.LoadScene(store.tour().startScene);
  ASSERT_EQ(load.roots.size(), 1u);
  EXPECT_EQ(load.roots[0]->transform().childCount(), 0);
}

// One broken asset file and the first problem it must give: the file, the line, the place within
// the JSON and the message.
struct Case {
  const char* what;
  std::string content;  // assets/broken.json
  engine::Problem expected;
};

const Case kCases[] = {
    {"a field the match lacks", "[\n" + ForEach(kPlaces, R"({"$class": "TestNote", "$id": "${n.$id}-x", "text": "${n.colour}"})") + "]",
     {"assets/broken.json", 2, "/0/each/text", "\"${n.colour}\": the asset \"gate\" has no \"colour\""}},
    {"a list inside a text", "[\n" + ForEach(kPlaces, R"({"$class": "TestNote", "$id": "${n.$id}-x", "text": "at ${tour.languages}"})") + "]",
     {"assets/broken.json", 2, "/0/each/text", "\"${tour.languages}\" is a list, which cannot be written inside a text"}},
    {"a $forEach outside a list", R"({"$class": "TestNote", "$id": "x", "next": )" + ForEach(kPlaces, "1") + "}",
     {"assets/broken.json", 1, "/next", "a $forEach stands for elements of a list; put it inside [...]"}},
    {"no name for the match", R"([{"$forEach": {"class": "TestNote"}, "each": 1}])",
     {"assets/broken.json", 1, "/0/as", "expected the name the copies read their match by (\"as\": \"poi\"), found null"}},
    {"an unknown class", "[\n" + ForEach(R"({"class": "TestNotes"})", "1") + "]",
     {"assets/broken.json", 2, "/0/$forEach/class", "unknown class \"TestNotes\""}},
    {"a query of neither class nor items", "[\n" + ForEach(R"({"where": {"text": "place"}})", "1") + "]",
     {"assets/broken.json", 2, "/0/$forEach",
      "expected a query {\"class\", \"items\", \"where\", \"orderBy\"} naming a class or items, found an object"}},
};

class TourExpansionProblemsTest : public TourExpansionTest, public ::testing::WithParamInterface<Case> {};

TEST_P(TourExpansionProblemsTest, AreReportedWhereTheyAreWritten) {
  const Case& test = GetParam();
  // The row that puts a list inside a text reads these languages.
  tour.Write("tour.json", R"({"languages": ["FRENCH", "ENGLISH"]})");
  // Named to come before broken.json, so the notes are there when its queries run. This is why the
  // test does not use Open, which would write them as notes.json.
  tour.Write("assets/a-notes.json", kNotes);
  tour.Write("assets/broken.json", test.content);
  ASSERT_TRUE(store.Open(tour.path()));
  ASSERT_FALSE(store.problems().empty()) << test.what;
  // Looks at the first problem alone; a row may lead to more of them.
  EXPECT_EQ(store.problems()[0], test.expected) << test.what;
}

INSTANTIATE_TEST_SUITE_P(Each, TourExpansionProblemsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                           std::string name = info.param.what;
                           // Test names may hold only letters, digits and underscores, so "a
                           // $forEach outside a list" becomes a__forEach_outside_a_list. The cast
                           // matters because isalnum is undefined for negative char values.
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

TEST_F(TourExpansionTest, ATemplateMadeWithValuesOfItsOwnIsOneCopyPerValues) {
  tour.Write("tour.json", R"({"startScene": "scenes/main.json"})");
  // The name label is not known in this file by itself; it gets its meaning from the $with of
  // whoever asks for the template.
  tour.Write("prefabs/label.json", R"({"name": "Label", "components": [{"$class": "TestGuide", "greeting": "${label|text}"}]})");
  tour.Write("assets/stops.json", "[" + ForEach(kPlaces, R"({"$class": "TestNote", "$id": "stop-${n.$id}",
                                        "marker": {"$prefab": "prefabs/label.json", "$with": {"label": "${n.number}"}}})") +
                                      "]");
  Open();

  EXPECT_EQ(store.problems(), engine::Problems{});
  auto* gate = store.Find<TestNote>("stop-gate");
  auto* mill = store.Find<TestNote>("stop-mill");
  ASSERT_TRUE(gate && mill && gate->marker && mill->marker);
  EXPECT_EQ(gate->marker->GetComponent<TestGuide>()->greeting, "1");
  EXPECT_EQ(mill->marker->GetComponent<TestGuide>()->greeting, "3");
  // One template for each of the values 1, 2 and 3; the one for bridge is counted here though not
  // looked at above.
  EXPECT_EQ(store.templates().size(), 3u);
}

// A standard app of the test's own, beside the tour.
class StandardAppTest : public TourExpansionTest {
 protected:
  // Writes the app's files but does not tell the store about them: each test calls SetStandardApp
  // itself, before Open. The tour folder belongs to the base class, so it already exists when
  // app() is used here.
  StandardAppTest() {
    TourFolder::WriteAt(app() / "look.json", R"({"colour": "#000000", "size": 2})");
    // It sees the tour's notes, and the tour sees its notes.
    TourFolder::WriteAt(app() / "assets/guides.json",
                        "[" + ForEach(kPlaces, R"({"$class": "TestNote", "$id": "guide-${n.$id}", "text": "${look.colour}"})") +
                            R"(, {"$class": "TestNote", "$id": "welcome", "number": "${look.size}"}])");
    TourFolder::WriteAt(app() / "scenes/app.json", R"({"objects": [{"name": "App", "components": [
        {"$class": "TestGuide", "greeting": "${tour.name}", "note": {"$ref": "welcome"}}]}]})");
  }
  // Beside the tour folder and not in it, so the app's files are not found as the tour's own.
  std::filesystem::path app() const { return tour.outside() / "app"; }
};

TEST_F(StandardAppTest, ATourWithoutASceneRunsOnItWithItsLook) {
  // Without a startScene the tour falls to the standard app. It changes the colour and leaves out
  // the size, so both an overridden and a default look value can be checked.
  tour.Write("tour.json", R"({"name": "Content only", "look": {"colour": "#ff8800"}})");
  tour.Write("assets/thanks.json", R"({"$class": "TestNote", "$id": "thanks", "next": {"$ref": "welcome"}})");
  store.SetStandardApp(app());
  Open();

  EXPECT_EQ(store.problems(), engine::Problems{});
  EXPECT_TRUE(store.tour().standardApp);
  // The prefix app: marks a path inside the standard app's folder instead of the tour's.
  EXPECT_EQ(store.tour().startScene, "app:scenes/app.json");
  ASSERT_NE(store.Find<TestNote>("guide-mill"), nullptr);
  EXPECT_EQ(store.Find<TestNote>("guide-mill")->text, "#ff8800");
  // The default from the app's look.json, as the tour's look gives no size.
  EXPECT_EQ(store.Find<TestNote>("welcome")->number, 2);
  // References cross the border both ways: here a note of the tour points to one of the app, while
  // guide-mill above came from a query over the tour's notes.
  EXPECT_EQ(store.Find<TestNote>("thanks")->next.get(), store.Find("welcome"));

  engine::SceneLoad load = store.LoadScene(store.tour().startScene);
  ASSERT_EQ(load.problemCount, 0u);
  ASSERT_EQ(load.roots.size(), 1u);
  EXPECT_EQ(load.roots[0]->GetComponent<TestGuide>()->greeting, "Content only");
}

TEST_F(StandardAppTest, ALookKeyItDoesNotKnowOrOfAnotherKindIsAProblem) {
  tour.Write("tour.json", "{\"look\": {\"colour\": 5,\n \"size\": 3, \"colours\": \"#fff\"}}");
  store.SetStandardApp(app());
  Open();

  EXPECT_EQ(store.problems(), (engine::Problems{
                                  {"tour.json", 1, "/look/colour",
                                   "expected a value of the same kind as the default \"#000000\", found the number 5"},
                                  {"tour.json", 2, "/look/colours", "unknown key \"colours\" of the look; expected colour, size"},
                              }));
  // The valid key still counts: size is 3 from the tour, not the default 2, despite the problems
  // beside it.
  EXPECT_EQ(store.Find<TestNote>("welcome")->number, 3);
}

TEST_F(StandardAppTest, ATourWithASceneOrAWorldWithoutItKeepsToItsOwn) {
  tour.Write("tour.json", R"({"startScene": "scenes/main.json"})");
  tour.Write("scenes/main.json", R"({"objects": []})");
  // The app is on offer, but a tour with a startScene must not take it up, nor its assets: welcome
  // is not found.
  store.SetStandardApp(app());
  Open();
  EXPECT_FALSE(store.tour().standardApp);
  EXPECT_EQ(store.Find("welcome"), nullptr);

  // A second world has a store of its own, on which SetStandardApp is not called.
  engine::World bare;
  engine::AssetStore& without = engine::AssetStore::Of(bare);
  TourFolder contentOnly;
  contentOnly.Write("tour.json", "{}");
  contentOnly.Write("assets/a.json", R"({"$class": "TestNote", "$id": "a", "marker": {"$prefab": "app:prefabs/x.json"}})");
  ASSERT_TRUE(without.Open(contentOnly.path()));
  // With neither a scene of its own nor an app to fall back on, the start scene stays empty and is
  // not itself a problem; the one problem comes from the app: path in a.json.
  EXPECT_EQ(without.tour().startScene, "");
  ASSERT_EQ(without.problems().size(), 1u);
  EXPECT_EQ(without.problems()[0].message,
            "the path \"app:prefabs/x.json\" names a file of the standard app, which is not available here");
}

}  // namespace
