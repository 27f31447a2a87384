// The type registry: registration, reading and writing fields of every kind,
// invoking methods, and the problems reported for data that does not fit.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/reflect/Reflect.h"
#include "tests/engine/reflect/NamedContext.h"

namespace reflect_test {

// The numbers are part of the data format, since a language may be given by number: 2 reads as
// ENGLISH.
enum class Language { NONE = 0, FRENCH = 1, ENGLISH = 2 };

struct Answer {
  std::string label;
  bool isCorrectAnswer = false;
};

class Asset : public engine::Object {
 public:
  using Object::Object;
  int count = 0;
};

// The protected constructor makes this a base that the registry cannot create by itself, while its
// private field is still registered.
template <class T>
class Holder : public Asset {
 public:
  const T& Value() const { return _value; }
  void SetValue(T value) {
    _value = std::move(value);
    ++sets;
  }
  int sets = 0;

 protected:
  Holder() = default;

 private:
  // Gives the registration below access to the private _value.
  REFLECTED(Holder);
  T _value{};
};

// Changes its value only through the inherited SetValue, as _value is private to the base.
class FloatHolder : public Holder<float> {
 public:
  FloatHolder() = default;
  void Reset() { SetValue(0); }
  void Add(float amount) { SetValue(Value() + amount); }
  void Point(Asset* asset) { pointed = asset; }
  engine::Ref<Asset> pointed;
};

class Everything : public Asset {
 public:
  bool flag = false;
  int number = 0;
  float ratio = 0;
  double precise = 0;
  std::string text;
  // Starts with a value, so reading null has something to clear; an empty start would prove
  // nothing.
  std::optional<std::string> maybe = "set";
  Language language = Language::NONE;
  engine::Vector2 position2{};
  engine::Vector3 position3{};
  engine::Quaternion rotation;
  engine::Color color;
  engine::AnimationCurve curve;
  std::vector<int> numbers;
  std::set<Language> languages;
  std::map<Language, std::string> translations;
  std::map<std::string, float> weights;
  Answer answer;
  std::vector<Answer> answers;
  engine::Ref<Asset> other;
  std::vector<engine::Ref<Asset>> others;
  // The keys are references rather than strings, so JSON holds this map as a list of key and value
  // entries instead of an object.
  std::map<engine::Ref<Asset>, int> scores;

 private:
  REFLECTED(Everything);
  int _secret = 0;

 public:
  int secret() const { return _secret; }
};

}  // namespace reflect_test

using reflect_test::Answer;
using reflect_test::Everything;
using reflect_test::FloatHolder;

// These names are what the data uses, and error messages list them in this order.
REFLECT_ENUM(reflect_test::Language, NONE, FRENCH, ENGLISH);
REFLECT_RECORD(Answer).field("label", &Answer::label).field("isCorrectAnswer", &Answer::isCorrectAnswer);
REFLECT_CLASS(reflect_test::Asset).field("count", &reflect_test::Asset::count);
// A template instance needs its name spelled out; the last argument is the base class, through
// which "count" is inherited.
REFLECT_CLASS_NAMED(reflect_test::Holder<float>, "Holder<float>", reflect_test::Asset)
    .field("_value", &reflect_test::Holder<float>::_value)
    .method("SetValue", &reflect_test::Holder<float>::SetValue);
REFLECT_CLASS(FloatHolder, reflect_test::Holder<float>)
    .method("Reset", &FloatHolder::Reset)
    .method("Add", &FloatHolder::Add)
    .method("Point", &FloatHolder::Point);
// The explicit name carries a prefix, so lookups use "tests.Everything", while QualifiedNamesOf
// finds it from the short "Everything".
REFLECT_CLASS_NAMED(Everything, "tests.Everything", reflect_test::Asset)
    .field("flag", &Everything::flag)
    .field("number", &Everything::number)
    .field("ratio", &Everything::ratio)
    .field("precise", &Everything::precise)
    .field("text", &Everything::text)
    .field("maybe", &Everything::maybe)
    .field("language", &Everything::language)
    .field("position2", &Everything::position2)
    .field("position3", &Everything::position3)
    .field("rotation", &Everything::rotation)
    .field("color", &Everything::color)
    .field("curve", &Everything::curve)
    .field("numbers", &Everything::numbers)
    .field("languages", &Everything::languages)
    .field("translations", &Everything::translations)
    .field("weights", &Everything::weights)
    .field("answer", &Everything::answer)
    .field("answers", &Everything::answers)
    .field("other", &Everything::other)
    .field("others", &Everything::others)
    .field("scores", &Everything::scores)
    .field("_secret", &Everything::_secret);

namespace {

using engine::Json;
using engine::Object;
using namespace engine::reflect;
using reflect_test::Asset;
using reflect_test::Language;

using promenade::testing::NamedContext;

// Throws for an unknown name, so a missing registration stops the test with that name instead of a
// null dereference.
const ClassInfo& Class(std::string_view name) {
  const ClassInfo* info = Registry::Instance().Find(name);
  if (!info) throw std::logic_error("not registered: " + std::string(name));
  return *info;
}

TEST(Reflect, ClassesAreFoundByNameAndTypeWithTheirBases) {
  const ClassInfo& holder = Class("FloatHolder");
  // There is one ClassInfo per class, so lookups by name, by type and by object can be compared by
  // address.
  EXPECT_EQ(Registry::Instance().Of<FloatHolder>(), &holder);
  EXPECT_TRUE(holder.IsA(Class("Asset")));
  EXPECT_FALSE(Class("Asset").IsA(holder));
  EXPECT_TRUE(Class("Holder<float>").isAbstract());  // its constructor is protected
  EXPECT_TRUE(Class("Answer").isRecord());
  EXPECT_EQ(Registry::Instance().QualifiedNamesOf("Everything"), std::vector<std::string>{"tests.Everything"});

  std::unique_ptr<Object> made = holder.Create();
  ASSERT_NE(dynamic_cast<FloatHolder*>(made.get()), nullptr);
  EXPECT_EQ(Registry::Instance().ClassOf(*made), &holder);
  // A field found through a derived class still names the class that registered it as its owner.
  EXPECT_EQ(holder.FindField("_value")->owner().name(), "Holder<float>");  // inherited
  EXPECT_EQ(holder.FindField("count")->owner().name(), "Asset");
}

TEST(Reflect, ReadsEveryKindOfFieldAndWritesItBack) {
  Asset first("first"), second("second");
  Everything everything;
  engine::Problems problems;
  NamedContext context(problems, {&first, &second});
  // Several values use an alternative spelling on purpose: position2 is a list but position3 an
  // object, and languages appear by name, by the number 2 and, as a map key, by the string "2".
  Json data = Json::parse(R"({
    "flag": true, "number": -7, "ratio": 0.5, "precise": 2.25, "text": "Eglise", "maybe": null,
    "language": "ENGLISH", "position2": [1, 2], "position3": {"x": 1, "y": 2, "z": 3},
    "rotation": [0, 90, 0], "color": "#ff000080",
    "curve": [{"time": 0, "value": 1}, {"time": 1, "value": 3, "inTangent": 2}],
    "numbers": [3, 1, 2], "languages": ["FRENCH", 2], "translations": {"FRENCH": "Bonjour", "2": "Hello"},
    "weights": {"a": 1.5}, "answer": {"label": "Yes", "isCorrectAnswer": true},
    "answers": [{"label": "A"}, {"label": "B", "isCorrectAnswer": true}],
    "other": {"$ref": "second"}, "others": [{"$ref": "first"}, null, {"$ref": "second"}],
    "scores": [{"key": {"$ref": "first"}, "value": 10}], "_secret": 42, "count": 3
  })");
  Class("tests.Everything").ReadFields(everything, data, context);
  // Finish ends the reading; problems and references are looked at only after it.
  context.Finish();
  ASSERT_EQ(problems, engine::Problems{});

  EXPECT_TRUE(everything.flag);
  EXPECT_EQ(everything.number, -7);
  EXPECT_EQ(everything.precise, 2.25);
  EXPECT_EQ(everything.maybe, std::nullopt);
  EXPECT_EQ(everything.language, Language::ENGLISH);
  EXPECT_EQ(everything.position3, engine::Vector3(1, 2, 3));
  // The three numbers are Euler angles in degrees. They pass through a quaternion and back, hence
  // the tolerance.
  EXPECT_NEAR(everything.rotation.eulerAngles().y, 90, 1e-3);
  // The last two digits are the alpha: hexadecimal 80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(everything.color.a, 128 / 255.0f, 1e-6);
  EXPECT_FLOAT_EQ(everything.curve.keys()[1].inTangent, 2);
  EXPECT_EQ(everything.languages, (std::set<Language>{Language::FRENCH, Language::ENGLISH}));
  EXPECT_EQ(everything.translations.at(Language::ENGLISH), "Hello");
  EXPECT_EQ(everything.answers[1].label, "B");
  EXPECT_TRUE(everything.answers[1].isCorrectAnswer);
  EXPECT_EQ(everything.other.get(), &second);
  // The null entry keeps its place as an empty reference, so the list still has three elements.
  ASSERT_EQ(everything.others.size(), 3u);
  EXPECT_EQ(everything.others[0].get(), &first);
  EXPECT_FALSE(everything.others[1]);
  EXPECT_EQ(everything.scores.at(engine::Ref<Asset>(first)), 10);
  EXPECT_EQ(everything.secret(), 42);
  EXPECT_EQ(everything.count, 3);

  // Written back and read into a fresh object, every field comes out the same.
  WriteContext writer;
  Json written = Class("tests.Everything").WriteFields(everything, writer);
  // Writing uses names even where the data gave a number: the key "2" comes back as "ENGLISH".
  EXPECT_EQ(written["language"], "ENGLISH");
  EXPECT_EQ(written["translations"]["ENGLISH"], "Hello");
  Everything copy;
  // The same two objects are offered again, since references in the written data must resolve to
  // them.
  NamedContext again(problems, {&first, &second});
  Class("tests.Everything").ReadFields(copy, written, again);
  again.Finish();
  EXPECT_EQ(problems, engine::Problems{});
  // Comparing the two JSON values covers all the registered fields at once, private and inherited
  // ones included, without needing an equality operator on the class.
  EXPECT_EQ(Class("tests.Everything").WriteFields(copy, writer), written);
}

TEST(Reflect, ReportsWhatWasExpectedAtTheFieldsPathAndKeepsTheOldValue) {
  struct Case {
    const char* json;
    const char* path;
    const char* message;
  };
  // Each row holds a single mistake. 3000000000 is above the int limit of 2147483647, and 1e300
  // and 1e39 are above the largest float, about 3.4e38. A vector is judged as a whole, so its bad
  // number is reported at /position2, while a list of ints names the element, as in /numbers/1.
  const Case cases[] = {
      {R"({"number": "seven"})", "/number", "expected a whole number from -2147483648 to 2147483647, found the string \"seven\""},
      {R"({"number": 1.5})", "/number", "expected a whole number from -2147483648 to 2147483647, found the number 1.5"},
      {R"({"number": 3000000000})", "/number", "expected a whole number from -2147483648 to 2147483647, found the number 3000000000"},
      {R"({"flag": 1})", "/flag", "expected true or false, found the number 1"},
      {R"({"ratio": null})", "/ratio", "expected a number, found null"},
      {R"({"ratio": 1e300})", "/ratio", "expected a number, found the number 1e+300"},
      {R"({"position2": [1, 1e39]})", "/position2", "expected a list of 2 numbers, found a list"},
      {R"({"language": "KLINGON"})", "/language", "expected one of NONE, FRENCH, ENGLISH (or its number), found the string \"KLINGON\""},
      {R"({"language": 9})", "/language", "expected one of NONE, FRENCH, ENGLISH (or its number), found the number 9"},
      {R"({"position3": [1, 2]})", "/position3", "expected a list of 3 numbers, found a list"},
      {R"({"color": "red"})", "/color", "expected a colour [r, g, b, a] or \"#rrggbbaa\", found the string \"red\""},
      {R"({"numbers": [1, "x"]})", "/numbers/1", "expected a whole number from -2147483648 to 2147483647, found the string \"x\""},
      {R"({"answers": [{"label": 3}]})", "/answers/0/label", "expected a string, found the number 3"},
      {R"({"answer": {"lable": "x"}})", "/answer/lable", "unknown field \"lable\" of Answer"},
      {R"({"nmber": 1})", "/nmber", "unknown field \"nmber\" of tests.Everything"},
      {R"({"other": {"$ref": "nobody"}})", "/other", "no object named \"nobody\""},
      {R"({"other": {"$ref": "plain"}})", "/other", "expected a reference to Asset, found Object \"plain\""},
      {R"({"scores": [{"key": {"$ref": "first"}}]})", "/scores/0", "expected an entry {\"key\": ..., \"value\": ...}, found an object"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.json);
    Asset first("first");
    // Can be found by name but is no Asset, which separates a reference of the wrong type from one
    // that finds nothing.
    Object plain("plain");
    Everything everything;
    // Differs from the default 0 and from the numbers in the rows, so both a reset and a wrongly
    // stored value would show.
    everything.number = 5;
    engine::Problems problems;
    NamedContext context(problems, {&first, &plain});
    Class("tests.Everything").ReadFields(everything, Json::parse(test.json), context);
    context.Finish();
    // Exactly one problem: the containers around a bad value add none of their own.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].path, test.path);
    EXPECT_EQ(problems[0].message, test.message);
    EXPECT_EQ(everything.number, 5);
  }
}

TEST(Reflect, MethodsRunWithNoArgumentOrWithOneStoredArgument) {
  const ClassInfo& info = Class("FloatHolder");
  FloatHolder holder;
  Asset target("target");
  engine::Problems problems;
  NamedContext context(problems, {&target});

  const MethodInfo* add = info.FindMethod("Add");
  ASSERT_NE(add, nullptr);
  ASSERT_EQ(add->arity(), 1);
  // The argument is read once into storage without a static type. The shared pointer owns it and
  // has to live as long as the raw pointer passed to Invoke is in use.
  std::shared_ptr<void> amount = add->argument()->read(Json(2.5), context);
  add->Invoke(holder, amount.get());
  // A stored argument is not used up by a call, so it can serve again: 2.5 + 2.5 = 5.
  add->Invoke(holder, amount.get());
  EXPECT_FLOAT_EQ(holder.Value(), 5);

  const MethodInfo* point = info.FindMethod("Point");
  std::shared_ptr<void> asset = point->argument()->read(Json{{"$ref", "target"}}, context);
  // Called before Invoke, so the reference argument is complete when the method receives it.
  context.Finish();
  point->Invoke(holder, asset.get());
  EXPECT_EQ(holder.pointed.get(), &target);

  const MethodInfo* reset = info.FindMethod("Reset");
  EXPECT_EQ(reset->arity(), 0);
  // With arity 0 there is no argument to read or pass.
  reset->Invoke(holder);
  EXPECT_FLOAT_EQ(holder.Value(), 0);
  EXPECT_EQ(info.FindMethod("SetValue")->owner().name(), "Holder<float>");  // inherited
  EXPECT_EQ(problems, engine::Problems{});
}

}  // namespace
