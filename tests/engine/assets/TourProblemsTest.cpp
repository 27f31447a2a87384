// Every problem in a tour file is reported with its file, line, JSON path and
// what was expected; the broken part is left out and the rest loads.
#include <gtest/gtest.h>

#include <map>

#include "engine/assets/AssetStore.h"
#include "engine/scene/World.h"
#include "tests/support/TourClasses.h"
#include "tests/support/TourFolder.h"
#include "tests/support/WorldTest.h"

namespace {

using promenade::testing::TestGuide;
using promenade::testing::TestNote;
using promenade::testing::TourFolder;

// The sound tour each case starts from. The asset id "good" and the scene object "Good" are what
// the test looks for afterwards, so a case that replaces the scene must keep an object of that
// name.
const std::map<std::string, std::string> kGoodTour = {
    {"tour.json", R"({"startScene": "scenes/main.json"})"},
    {"assets/good.json", R"({"$class": "TestNote", "$id": "good", "text": "fine"})"},
    {"media/a.txt", "text"},
    {"scenes/main.json", R"({"objects": [{"name": "Good", "components": [{"$class": "TestGuide", "note": {"$ref": "good"}}]}]})"},
};

// Nesting past the readers' limit, opened on the second line.
const std::string kDeepList = "[\n" + std::string(100, '[') + std::string(101, ']');
// A whole number of 400 digits, past the largest double.
const std::string kHugeNumber(400, '9');
// A named string rather than a temporary, because the table below keeps a pointer into it. It must
// also stay above the table: variables in one file are initialized in the order they are defined.
const std::string kHugeNumberList = "[" + kHugeNumber + "]";

// One way of breaking the tour and the single problem it must give. The pointers refer to literals
// or to the constants above, which outlive the tests.
struct Case {
  const char* what;
  const char* file;  // written over the good tour
  const char* content;
  // Holds file, line, JSON path and message, then the column counted from 1, then the name of the
  // scene object concerned. The last two are left out where they do not apply.
  engine::Problem expected;
};

const Case kCases[] = {
    {"unknown class", "assets/broken.json", R"({"$class": "Nope", "$id": "x"})",
     {"assets/broken.json", 1, "/$class", "unknown class \"Nope\"", 12}},
    {"unknown field", "assets/broken.json", "{\"$class\": \"TestNote\", \"$id\": \"x\",\n  \"txt\": \"a\"}",
     {"assets/broken.json", 2, "/txt", "unknown field \"txt\" of TestNote", 10}},
    {"wrong type", "assets/broken.json", "[{\"$class\": \"TestNote\", \"$id\": \"x\"},\n {\"$class\": \"TestNote\", \"$id\": \"y\",\n  \"number\": \"one\"}]",
     {"assets/broken.json", 3, "/1/number", "expected a whole number from -2147483648 to 2147483647, found the string \"one\"", 13}},
    {"unresolved asset reference", "assets/broken.json", R"({"$class": "TestNote", "$id": "x", "next": {"$ref": "nobody"}})",
     {"assets/broken.json", 1, "/next", "unresolved reference: no asset has the id \"nobody\"", 44}},
    {"missing file", "assets/broken.json", R"({"$class": "TestNote", "$id": "x", "body": {"$file": "media/none.txt"}})",
     {"assets/broken.json", 1, "/body", "missing file \"media/none.txt\"", 44}},
    {"path leaving the tour", "assets/broken.json", R"({"$class": "TestNote", "$id": "x", "body": {"$file": "../secret.txt"}})",
     {"assets/broken.json", 1, "/body", "the path \"../secret.txt\" leaves the tour folder", 44}},
    {"absolute template path", "assets/broken.json", R"({"$class": "TestNote", "$id": "x", "marker": {"$prefab": "/etc/passwd"}})",
     {"assets/broken.json", 1, "/marker", "the path \"/etc/passwd\" is absolute; paths are relative to the tour folder", 46}},
    {"medium of the wrong kind", "assets/broken.json", R"({"$class": "TestNote", "$id": "x", "body": {"$file": "media/a.pic"}})",
     {"assets/broken.json", 1, "/body",
      "no media type reads \".pic\" files as TextAsset (expected a .txt, .md, .csv, .json, .geojson file)", 44}},
    {"not a reference", "assets/broken.json", R"({"$class": "TestNote", "$id": "x", "next": "good"})",
     {"assets/broken.json", 1, "/next",
      "expected a reference {\"$ref\": id}, {\"$object\": path}, {\"$file\": path} or {\"$prefab\": path, \"$with\": "
      "{...}}, found the string \"good\"", 44}},
    {"duplicate id", "assets/later.json", R"({"$class": "TestNote", "$id": "good"})",
     {"assets/later.json", 1, "/$id", "the id \"good\" is already taken by another asset", 31}},
    {"component as asset", "assets/broken.json", R"({"$class": "TestGuide", "$id": "x"})",
     {"assets/broken.json", 1, "/$class", "expected a data asset class, found the component class TestGuide", 12}},
    {"long string of a wrong type, cut for the message", "assets/broken.json",
     R"({"$class": "TestNote", "$id": "x", "number": "123456789012345678901234567890123456789€"})",
     {"assets/broken.json", 1, "/number",
      "expected a whole number from -2147483648 to 2147483647, found the string \"123456789012345678901234567890123456789...\"", 46}},
    {"invalid JSON", "assets/broken.json", "{\"$class\": \"TestNote\",\n \"$id\": }",
     {"assets/broken.json", 2, "", "the file did not parse, so nothing in it is read: invalid JSON: syntax error while parsing value - unexpected '}'; expected '[', '{', or a literal", 9}},
    {"number too large for a double", "assets/broken.json", "{\"$class\": \"TestNote\", \"$id\": \"x\",\n \"number\": 1e400}",
     {"assets/broken.json", 2, "", "the file did not parse, so nothing in it is read: expected a number that fits a double (up to about 1.8e308), found 1e400; "
      "references to the ids it holds are not reported: \"x\"", 16}},
    {"whole number too large for a double", "assets/broken.json", kHugeNumberList.c_str(),
     {"assets/broken.json", 1, "", "the file did not parse, so nothing in it is read: expected a number that fits a double (up to about 1.8e308), found " + kHugeNumber, 401}},
    {"nesting too deep", "assets/broken.json", kDeepList.c_str(),
     {"assets/broken.json", 2, "", "the file did not parse, so nothing in it is read: expected lists and objects nested at most 64 deep, found deeper", 64}},
    {"unknown component class", "scenes/main.json",
     "{\"objects\": [\n {\"name\": \"Good\", \"components\": [{\"$class\": \"Nope\"}]}]}",
     {"scenes/main.json", 2, "/objects/0/components/0/$class", "unknown class \"Nope\"", 45, "Good"}},
    {"name shared by two roles", "scenes/main.json",
     R"({"objects": [{"name": "Good", "components": [{"$class": "TestTwin"}, {"$class": "actions.TestTwin"}]}]})",
     {"scenes/main.json", 1, "/objects/0/components/0/$class",
      "the class name \"TestTwin\" is shared by several roles: write actions.TestTwin or transitions.TestTwin", 57, "Good"}},
    {"unresolved object reference", "scenes/main.json",
     R"({"objects": [{"name": "Good", "components": [{"$class": "TestGuide", "target": {"$object": "Good/Nowhere"}}]}]})",
     {"scenes/main.json", 1, "/objects/0/components/0/target", "unresolved reference: no object at \"Good/Nowhere\" in scenes/main.json", 80, "Good"}},
    {"missing component", "scenes/main.json",
     R"({"objects": [{"name": "Good", "components": [{"$class": "TestGuide", "partner": {"$object": "Good/Child", "$component": "TestGuide"}}], "children": [{"name": "Child"}]}]})",
     {"scenes/main.json", 1, "/objects/0/components/0/partner", "unresolved reference: \"Good/Child\" has no TestGuide component", 81, "Good"}},
    {"wrong reference type", "scenes/main.json",
     R"({"objects": [{"name": "Good", "components": [{"$class": "TestGuide", "partner": {"$object": "Good"}}]}]})",
     {"scenes/main.json", 1, "/objects/0/components/0/partner", "expected a reference to TestGuide, found GameObject \"Good\"", 81, "Good"}},
    {"object name holding a slash", "scenes/main.json",
     "{\"objects\": [{\"name\": \"Good\"},\n {\"name\": \"A/B\"}]}",
     {"scenes/main.json", 2, "/objects/1/name",
      "the name \"A/B\" holds a '/', which paths put between names: no reference can reach it", 11, "A/B"}},
    {"folder in place of a file", "assets/broken.json", R"({"$class": "TestNote", "$id": "x", "body": {"$file": "media"}})",
     {"assets/broken.json", 1, "/body", "\"media\" is a folder, not a file", 44}},
    {"unknown scene key", "scenes/main.json", R"({"objects": [{"name": "Good", "colour": 1}]})",
     {"scenes/main.json", 1, "/objects/0/colour",
      "unknown key \"colour\" of a scene object; expected name, active, layer, transform, rect, components, children", 41, "Good"}},
    {"bad tour setting", "tour.json", R"({"startScene": "scenes/main.json", "residentPanoramas": -1})",
     {"tour.json", 1, "/residentPanoramas", "expected a number of panoramas, 0 (all) or more, found the number -1", 57}},
    {"missing scene", "tour.json", R"({"startScene": "scenes/main.json"})", {"scenes/gone.json", 0, "", "missing file \"scenes/gone.json\""}},
};

// GoogleTest finds this by argument-dependent lookup, so it has to share a namespace with Case.
// Without it a failing parameter would be printed as raw bytes.
void PrintTo(const Case& test, std::ostream* out) { *out << test.what; }

class TourProblemsTest : public ::testing::TestWithParam<Case> {};

// Breaks a good tour in one place, opens it and loads a scene, then checks both halves of the
// promise: exactly one problem, equal to the expected one, and the sound asset and object still
// there.
TEST_P(TourProblemsTest, IsReportedWhereItIsAndTheRestLoads) {
  const Case& test = GetParam();
  TourFolder tour;
  for (const auto& [file, content] : kGoodTour) tour.Write(file, content);
  // Exists for the case that refers to a .pic file where a TextAsset is wanted. No other file
  // mentions it, so it causes no problem elsewhere.
  tour.Write("media/a.pic", "PIC");
  // Has to come after the good files: it replaces one of them, or adds a file such as
  // assets/broken.json beside them.
  tour.Write(test.file, test.content);
  // Set up before the store opens anything, so that problems logged during Open are captured along
  // with those from LoadScene.
  engine::LogCapture log;
  engine::World world;
  auto& store = engine::AssetStore::Of(world);
  // A broken asset, or even a bad setting in tour.json, does not make Open fail; it is listed as a
  // problem and the tour stays usable.
  ASSERT_TRUE(store.Open(tour.path()));
  // The missing-scene case breaks no file. It asks for a scene that is not there, so its expected
  // problem doubles as the sign to load that one instead.
  std::string scene = test.expected.file == std::string("scenes/gone.json") ? "scenes/gone.json" : "scenes/main.json";
  // Scene files are checked when loaded, so problems can be counted only after this call.
  store.LoadScene(scene);

  // Stops the test on a wrong count, because the next line reads element 0. The message is built
  // only on failure, when the list may be empty, hence the test before back().
  ASSERT_EQ(store.problems().size(), 1u) << (store.problems().empty() ? "" : store.problems().back().ToString());
  EXPECT_EQ(store.problems()[0], test.expected) << store.problems()[0].ToString();
  // Comparing the whole list means the problem is logged once, in the same words, with no other
  // error beside it.
  EXPECT_EQ(log.Lines(engine::LogLevel::Error), std::vector<std::string>{test.expected.ToString()});
  // Must hold for the duplicate id as well: assets/later.json is refused the id, and the note from
  // assets/good.json keeps it.
  EXPECT_NE(store.Find<TestNote>("good"), nullptr);
  // A missing scene builds no objects, so there is nothing to look for in that case.
  if (scene == "scenes/main.json") {
    EXPECT_NE(world.Find("Good"), nullptr);
  }
}

// Turns the description into the last part of the test's name, so "unknown class" runs as
// unknown_class. Descriptions must still differ after this change, since GoogleTest requires
// unique names.
INSTANTIATE_TEST_SUITE_P(Each, TourProblemsTest, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name = info.param.what;
  // Names may hold only letters, digits and underscores. The cast is needed because isalnum is
  // undefined for negative char values.
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

TEST(TourProblems, WithoutTourJsonNothingOpens) {
  TourFolder tour;
  engine::LogCapture log;
  engine::World world;
  auto& store = engine::AssetStore::Of(world);
  EXPECT_FALSE(store.Open(tour.path()));
  EXPECT_EQ(store.problems(), (engine::Problems{{"tour.json", 0, "", "missing file \"tour.json\""}}));
}

}  // namespace
