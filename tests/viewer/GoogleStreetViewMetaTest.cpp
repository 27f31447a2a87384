/*
 * Checks how panorama metadata is read out of a positional JSON answer, where values are found by
 * index and not by key. The helpers below build such an answer from the inside out: records go
 * into an item list, the list into a root, and the root into one of two envelopes. The tests then
 * read it back whole, damaged, or with neighbours placed at known distances and bearings.
 */
#include "src/viewer/GoogleStreetViewMeta.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using nlohmann::json;
using tavrel::GoogleStreetViewDirection;
using tavrel::GoogleStreetViewMeta;

constexpr double kLng = 2.35;
constexpr double kLat = 48.85;

// A linked-panorama record: [[_, id], _, [[_, _, lat, lng], [alt]], [_, _, [[title]]]].
json Record(const std::string& id, double lng, double lat, std::optional<std::string> title = {}) {
  json record = {{1, id}, 2, {{nullptr, nullptr, lat, lng}, {35.5}}};
  if (title) record.push_back({nullptr, nullptr, {{*title}}});
  return record;
}

// The record of a panorama metres away from the current one at a compass bearing.
json RecordAt(const std::string& id, double metres, double bearing) {
  const double radians = bearing * std::numbers::pi / 180;
  const double northKm = metres / 1000 * std::cos(radians);
  const double eastKm = metres / 1000 * std::sin(radians);
  // About 111.19 km for a degree of latitude. A degree of longitude shrinks with the cosine of the
  // latitude, to about 73 km at 48.85, hence the extra division for the eastward part.
  const double kmPerDegree = 6371 * std::numbers::pi / 180;
  return Record(id, kLng + eastKm / (kmPerDegree * std::cos(kLat * std::numbers::pi / 180)), kLat + northKm / kmPerDegree,
                id + " title");
}

// The reader depends on these positions: the identifier is at [1][1] and the info block at [5][0];
// inside that block north is at [1][2], the items at [3][0] and the count override at [8].
json Root(const std::string& id, json north, json items, json override = nullptr) {
  json info = {0, {1, 2, north}, 2, {items}, 4, 5, 6, 7, override};
  return {0, {1, id}, 2, 3, 4, {info}};
}

// The two envelopes differ by one level: the root is at [1][0] by identifier and at [1] by
// position.
std::string Answer(const json& root, bool byId) { return (byId ? json{0, {root}} : json{0, root}).dump(); }

// The current panorama comes first in the list, and its record supplies the position that
// neighbours are measured from.
json Items(std::initializer_list<json> neighbours) {
  json items = json::array({Record("self", kLng, kLat)});
  for (const json& neighbour : neighbours) items.push_back(neighbour);
  return items;
}

TEST(GoogleStreetViewMetaTest, ReadsTheValuesBelowTheRootOfEitherKindOfAnswer) {
  struct Case {
    const char* name;
    bool byId;
    std::string prefix, suffix;
  };
  for (const Case& c : {Case{"by identifier, wrapped in the callback", true, "/**/_cb && _cb( ", " )"},
                        Case{"by position, wrapped", false, "cb(", ");"},
                        Case{"by identifier, bare", true, "", ""}}) {
    SCOPED_TRACE(c.name);
    GoogleStreetViewMeta meta(c.prefix + Answer(Root("pano-a", {90}, Items({})), c.byId) + c.suffix, c.byId);
    EXPECT_EQ(meta.id(), "pano-a");
    EXPECT_FLOAT_EQ(meta.northPan(), 270);
    EXPECT_DOUBLE_EQ(meta.longitude(), kLng);
    EXPECT_DOUBLE_EQ(meta.latitude(), kLat);
    EXPECT_EQ(meta.altitude(), 35.5);
    EXPECT_TRUE(meta.json().is_array());
  }
  // One level too deep, the reader meets the plain 0 that opens the root array, so every further
  // index misses.
  GoogleStreetViewMeta wrongRoot(Answer(Root("pano-a", {90}, Items({})), false), true);
  EXPECT_EQ(wrongRoot.id(), "") << "an answer by position read as one by identifier finds nothing";
}

TEST(GoogleStreetViewMetaTest, MissingElementsGiveTheDefaults) {
  // Empty text, an empty array, a path that breaks off early, and a full answer whose north and
  // item list have unusable contents.
  for (const std::string& answer : {std::string(""), std::string("[]"), std::string("[0, [[0, [1]]]]"),
                                    Answer(Root("pano-b", json::array(), "not a list"), true)}) {
    SCOPED_TRACE(answer);
    GoogleStreetViewMeta meta(answer, true);
    EXPECT_FLOAT_EQ(meta.northPan(), 0);
    EXPECT_DOUBLE_EQ(meta.longitude(), 0);
    EXPECT_DOUBLE_EQ(meta.latitude(), 0);
    EXPECT_EQ(meta.altitude(), std::nullopt);
    EXPECT_TRUE(meta.directions().empty());
    EXPECT_TRUE(meta.nearestDirections().empty());
  }
  EXPECT_TRUE(GoogleStreetViewMeta("", true).json().is_null());
}

TEST(GoogleStreetViewMetaTest, AnAnswerThatIsNoJsonThrowsWhenRead) {
  // The inputs have no brackets, no closing bracket, brackets in the wrong order, text after the
  // array, and bytes that are not UTF-8.
  for (const char* answer : {"<html>busy</html>", "cb([1, 2", "] [", "[1, 2]] garbage [[", "[\"\xff\xfe\"]"}) {
    SCOPED_TRACE(answer);
    // Construction stands outside EXPECT_THROW, so it must accept bad text; the error appears only
    // at the first read.
    GoogleStreetViewMeta meta(answer, true);
    EXPECT_THROW(meta.id(), std::runtime_error);
  }
}

TEST(GoogleStreetViewMetaTest, NeighboursCarryTheirBearingDistanceTitleAndIdentifier) {
  struct Case {
    const char* id;
    double bearing;
    float expectedPan;
  };
  // West stays 270 while north-west comes back as -45, so callers can't expect pans between 0 and
  // 360.
  const Case cases[] = {{"north", 0, 0}, {"east", 90, 90}, {"south", 180, 180}, {"west", 270, 270}, {"north-west", 315, -45}};
  json items = Items({});
  for (const Case& c : cases) items.push_back(RecordAt(c.id, 10, c.bearing));
  GoogleStreetViewMeta meta(Answer(Root("self", {0}, items), true), true);
  // The item list also holds the current panorama, which must not appear among its own neighbours.
  ASSERT_EQ(meta.directions().size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const GoogleStreetViewDirection& direction = meta.directions()[i];
    SCOPED_TRACE(cases[i].id);
    EXPECT_EQ(direction.id, cases[i].id);
    EXPECT_NEAR(direction.pan, cases[i].expectedPan, 0.3);
    // Distances are in kilometres: 10 m is 0.010, and the 0.0001 degrees of latitude further down
    // are 0.0111.
    EXPECT_NEAR(direction.distance, 0.010, 0.0002);
    EXPECT_EQ(direction.title, std::string(cases[i].id) + " title");
    EXPECT_EQ(direction.altitude, 35.5);
    EXPECT_FALSE(direction.broken);
  }

  GoogleStreetViewDirection untitled(Record("plain", kLng, kLat + 0.0001), kLng, kLat);
  EXPECT_EQ(untitled.title, std::nullopt) << "a record of three elements has no title";
  EXPECT_NEAR(untitled.distance, 0.0111, 0.0001);
}

TEST(GoogleStreetViewMetaTest, NearestNeighboursAreCloseAndSpreadApart) {
  // 15 m at 10 degrees is taken; 12 m at 40 lies within 45 degrees of it;
  // 25 m away is too far whatever its bearing; 60 degrees is far enough.
  GoogleStreetViewMeta meta(Answer(Root("self", {0}, Items({RecordAt("a", 15, 10), RecordAt("b", 12, 40),
                                                             RecordAt("far", 25, 200), RecordAt("c", 18, 60)})),
                                   true),
                            true);
  // Filtering affects only the nearest list; b and far remain in directions().
  ASSERT_EQ(meta.directions().size(), 4u);
  std::vector<std::string> nearest;
  for (const auto& direction : meta.nearestDirections()) nearest.push_back(direction.id);
  EXPECT_THAT(nearest, ::testing::ElementsAre("a", "c"));
}

TEST(GoogleStreetViewMetaTest, BrokenRecordsAreDroppedAndTheCountOverrideLimitsTheReading) {
  const json broken = {{1, "no-position"}, 2, {{nullptr, nullptr, "not a number"}}};
  const json items = Items({RecordAt("a", 5, 0), broken, json("not a record"), RecordAt("b", 5, 180)});
  struct Case {
    const char* name;
    json override;
    std::vector<std::string> expected;
  };
  // The override counts raw elements, the current panorama included: the first three are self, a
  // and the broken record, which leaves only a.
  const Case cases[] = {
      {"no override", nullptr, {"a", "b"}},
      {"the override reads the first three elements", json{{3}}, {"a"}},
      {"an override past the end reads what is there", json{{40}}, {"a", "b"}},
      {"an override that is no count is ignored", json{{"three"}}, {"a", "b"}},
      {"a negative override is ignored", json{{-2}}, {"a", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GoogleStreetViewMeta meta(Answer(Root("self", {0}, items, c.override), true), true);
    std::vector<std::string> ids;
    for (const auto& direction : meta.directions()) ids.push_back(direction.id);
    EXPECT_EQ(ids, c.expected);
  }
  EXPECT_TRUE(GoogleStreetViewDirection(broken, kLng, kLat).broken);
}

}  // namespace
