/*
 * Parses small JSON texts and checks how items are looked up, classified, converted and
 * enumerated. Most tests start from one shared feature whose values are picked to sit on the edges
 * between types. Lookups hand back items that can be chained; a failed lookup gives a missing item
 * and a failed conversion gives none, while text that does not parse throws. Items also have to
 * stay usable after the item they were taken from is gone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/geo/JsonItem.h"

namespace {

using engine::geo::JsonItem;
using engine::geo::JsonParseError;
using engine::geo::JsonValue;

// Several values are there for one edge each: a whole number written as a float, numbers inside
// strings, an integer too large for 64 signed bits, and a key that contains the path separator.
const char* kFeature = R"({
  "type": "Feature",
  "geometry": {"type": "Point", "coordinates": [4.85, 45.76, 170]},
  "properties": {"name": "Saint-Jean", "index": 12, "height": 12.0, "open": true, "note": null,
                 "text": "42", "decimal": "4.5", "big": 18446744073709551615,
                 "a/b": "slash in a name", "nested": {"x": 1}, "list": [1, 2]}
})";

class JsonItemTest : public ::testing::Test {
 protected:
  JsonItem feature = JsonItem::Parse(kFeature);
  // Built from feature, which therefore has to be declared first: members are initialised in the
  // order of their declaration.
  JsonItem properties = feature["properties"];
};

// Square brackets take a key whole or an index, while At splits its text at slashes and goes down
// one level per step. So "a/b" can be reached by brackets and not by a path.
TEST_F(JsonItemTest, LooksUpByKeyByPathAndByIndex) {
  EXPECT_EQ(feature["type"].As<std::string>(), "Feature");
  EXPECT_EQ(feature.At("geometry/type").As<std::string>(), "Point");
  EXPECT_EQ(feature.At("geometry/coordinates")[1].As<double>(), 45.76);
  EXPECT_EQ(feature.At("geometry/coordinates/2").As<double>(), 170) << "a path step into an array is an index";
  EXPECT_EQ(properties["a/b"].As<std::string>(), "slash in a name") << "a key is taken whole";
  EXPECT_EQ(feature.At("properties/name").As<std::string>(), "Saint-Jean");
}

TEST_F(JsonItemTest, MissingItemsChainToMissingItems) {
  // The misses are an absent key, a path that goes on past one, index 3 in an array of three, a
  // step into an array that is no number, a key asked of a string, an index asked of an object,
  // and "a/b" taken as two steps.
  for (const JsonItem& missing : {feature["nope"], feature.At("geometry/nope/deeper"), feature.At("geometry/coordinates/3"),
                                  feature.At("geometry/coordinates/x"), feature["type"]["inner"], feature[0],
                                  feature.At("properties/a/b")}) {
    EXPECT_FALSE(missing);
    EXPECT_FALSE(missing.IsObject() || missing.IsArray() || missing.IsPrimitive());
    EXPECT_EQ(missing.size(), 0u);
    EXPECT_EQ(missing.As<std::string>(), std::nullopt);
    EXPECT_EQ(missing.Value(), JsonValue());
  }
}

// Null counts as a primitive, which is what sets a null that is present apart from a missing item,
// for which all three questions say no.
TEST_F(JsonItemTest, TellsObjectsArraysAndPrimitivesApart) {
  struct Case {
    JsonItem item;
    bool object, array, primitive;
  } cases[] = {
      {feature, true, false, false},         {feature.At("geometry/coordinates"), false, true, false},
      {properties["name"], false, false, true}, {properties["note"], false, false, true},
      {properties["open"], false, false, true}, {properties["index"], false, false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.item.IsObject(), c.object);
    EXPECT_EQ(c.item.IsArray(), c.array);
    EXPECT_EQ(c.item.IsPrimitive(), c.primitive);
  }
  EXPECT_TRUE(properties["note"].IsNull());
}

// The way a number is written decides its type: 12 becomes an integer and 12.0 stays a float. An
// object has no value of its own and gives the same empty state as null.
TEST_F(JsonItemTest, ValuesReadIntegralNumbersAsIntegersAndOthersAsFloats) {
  struct Case {
    const char* key;
    JsonValue value;
  } cases[] = {
      {"name", std::string("Saint-Jean")},
      {"index", std::int64_t{12}},
      {"height", 12.0},
      {"open", true},
      {"note", std::monostate{}},
      {"big", 18446744073709551615.0},  // past the 64-bit integers
      {"nested", std::monostate{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(properties[c.key].Value(), c.value);
  }
}

// Conversions succeed when nothing is lost and give none otherwise. The string "42" becomes an
// integer but "4.5" does not, 12.0 becomes 12 but 4.85 is refused, and booleans and numbers do not
// turn into each other, though both can become strings.
TEST_F(JsonItemTest, ConvertsToTheAskedTypeOrGivesNone) {
  EXPECT_EQ(properties["index"].As<std::string>(), "12");
  EXPECT_EQ(properties["height"].As<std::string>(), "12.0");
  EXPECT_EQ(properties["open"].As<std::string>(), "true");
  EXPECT_EQ(properties["note"].As<std::string>(), std::nullopt);
  EXPECT_EQ(properties["nested"].As<std::string>(), std::nullopt);

  EXPECT_EQ(properties["index"].As<double>(), 12.0);
  EXPECT_EQ(properties["decimal"].As<double>(), 4.5);
  EXPECT_EQ(properties["name"].As<double>(), std::nullopt);
  EXPECT_EQ(properties["open"].As<double>(), std::nullopt);
  EXPECT_EQ(feature.At("geometry/coordinates/0").As<float>(), 4.85f);

  EXPECT_EQ(properties["index"].As<std::int32_t>(), 12);
  EXPECT_EQ(properties["height"].As<std::int64_t>(), 12) << "an integral float";
  EXPECT_EQ(feature.At("geometry/coordinates/0").As<std::int64_t>(), std::nullopt) << "not rounded";
  EXPECT_EQ(properties["text"].As<std::int32_t>(), 42);
  EXPECT_EQ(properties["decimal"].As<std::int32_t>(), std::nullopt);
  // 18446744073709551615 lies above the largest signed 64-bit integer, 9223372036854775807, so
  // none is given instead of a wrapped value.
  EXPECT_EQ(properties["big"].As<std::int64_t>(), std::nullopt);

  EXPECT_EQ(properties["open"].As<bool>(), true);
  EXPECT_EQ(properties["index"].As<bool>(), std::nullopt);
}

TEST_F(JsonItemTest, EnumeratesArrayItemsAndObjectMembers) {
  std::vector<double> coordinates;
  // The result is dereferenced unchecked, which holds because this array contains nothing but
  // numbers.
  for (JsonItem number : feature.At("geometry/coordinates").Items()) coordinates.push_back(*number.As<double>());
  EXPECT_EQ(coordinates, (std::vector<double>{4.85, 45.76, 170}));
  EXPECT_EQ(feature.At("geometry").Items().size(), 0u) << "an object has no items";

  std::vector<std::string> names;
  for (const auto& [name, value] : feature.At("geometry").Members()) names.push_back(name);
  // Members come sorted by name: the text has "type" first, yet "coordinates" leads here.
  EXPECT_EQ(names, (std::vector<std::string>{"coordinates", "type"}));
  EXPECT_EQ(properties.size(), 11u);
  EXPECT_TRUE(feature.At("geometry/coordinates").Members().empty());
}

TEST_F(JsonItemTest, ItemsKeepTheirDocumentAlive) {
  // The root item is a temporary that is gone at the end of this statement, so the item taken from
  // it must share ownership of the parsed document.
  JsonItem name = JsonItem::Parse(R"({"properties": {"name": "kept"}})").At("properties/name");
  EXPECT_EQ(name.As<std::string>(), "kept");
}

TEST(JsonItemParse, ErrorsNameWhereTheTextGoesWrong) {
  try {
    JsonItem::Parse("{\n  \"features\": [1, 2,,]\n}");
    FAIL() << "no error";
  } catch (const JsonParseError& error) {
    // Lines and columns count from 1. In the second line the bracket stands at column 15, the 2 at
    // 19 and the first comma after it at 20, so the second comma, where a value was due, is column
    // 21.
    EXPECT_STREQ(error.what(),
                 "JSON parse error at line 2, column 21: syntax error while parsing value - unexpected ','; "
                 "expected '[', '{', or a literal");
  }
  // Empty text and anything left over after a complete value are errors too, so a truncated or
  // joined text is not taken for a good one.
  EXPECT_THROW(JsonItem::Parse(""), JsonParseError);
  EXPECT_THROW(JsonItem::Parse("{} trailing"), JsonParseError);
  EXPECT_THROW(JsonItem::Parse("[1E400]"), JsonParseError) << "a number past the 64-bit floats";
}

}  // namespace
