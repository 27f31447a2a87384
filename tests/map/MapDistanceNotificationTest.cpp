/*
 * Tests the component that compares each reported location with a list of spots and writes the
 * content of those in range into a ContentVariable. The fixture listens to the variable's change
 * event and appends the value to `raised`, so a test pushes a location and then reads what was
 * announced, in order. Positions are float pairs of longitude and latitude, which is why the
 * checks at the limit move from one float to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "src/data/Content.h"
#include "src/data/ContentVariable.h"
#include "src/data/Event.h"
#include "src/data/EventListener.h"
#include "src/map/MapDistanceNotification.h"
#include "tests/map/MapFixture.h"

namespace promenade {
namespace {

using engine::LogLevel;
using engine::Vector2;

// Degrees of arc per metre on the 6371 km sphere.
constexpr double kDegreesPerMetre = 180.0 / (3.14159265358979323846 * 6371000.0);

class MapDistanceNotificationTest : public testing::MapTest {
 protected:
  MapDistanceNotificationTest()
      : closest(*DataObject::Create<ContentVariable>("closest POI")),
        changed(*DataObject::Create<Event>("closest changed")),
        first(Poi("poi-1")),
        second(Poi("poi-2")) {
    closest.SetOnValueChanged(&changed);
    // The object is created inactive so that listenedEvent is already set when SetActive enables
    // the listener.
    auto& listenerObject = world.CreateGameObject("Listener", nullptr, false);
    auto& listener = listenerObject.AddComponent<EventListener>();
    listener.listenedEvent = &changed;
    listenerObject.SetActive(true);
    // Records the value at the moment of each raise. Several writes during one report therefore
    // show up as separate entries, not just the last value.
    listener.response.AddListener([this] { raised.push_back(closest.Value().get()); });
    notification = &world.CreateGameObject("Notification").AddComponent<MapDistanceNotification>();
    notification->map = &map;
    notification->_closestPOIVariable = &closest;
    Step();  // it subscribes before its first frame
  }
  Content& Poi(const std::string& id) {
    Content& poi = *DataObject::Create<Content>(id);
    poi.id = id;
    return poi;
  }
  // Whether a report at `location` announces a spot at `spot`. Each call
  // happens a little further east, so the service sees the device move; the
  // two positions keep their offset exactly.
  bool Triggers(Vector2 location, Vector2 spot) {
    const float east = 0.01f * static_cast<float>(++_calls);
    // The list is replaced by a single spot and `raised` is emptied, so a non-empty `raised`
    // afterwards can come only from this spot and this report.
    notification->notificationSpots = {{spot + Vector2(east, 0), &first}};
    raised.clear();
    ReportLocation(location.x + east, location.y);
    return !raised.empty();
  }
  // On the equator, `metres` north of (0, 0).
  static Vector2 North(double metres) { return {0.0f, static_cast<float>(metres * kDegreesPerMetre)}; }
  static double Metres(Vector2 a, Vector2 b) { return MapDistanceNotification::DistanceKilometres(a, b) * 1000; }

  ContentVariable& closest;
  Event& changed;
  Content& first;
  Content& second;
  MapDistanceNotification* notification = nullptr;
  std::vector<const Content*> raised;

 private:
  int _calls = 0;
};

TEST_F(MapDistanceNotificationTest, TriggersAtTheTriggerDistanceOrCloser) {
  EXPECT_EQ(Metres({4.85f, 45.76f}, {4.85f, 45.76f}), 0) << "rounding above 1 in the arccos gives 0, not NaN";
  EXPECT_TRUE(Triggers({4.85f, 45.76f}, {4.85f, 45.76f}));
  EXPECT_EQ(raised, std::vector<const Content*>{&first});
  // The trigger distance keeps its default here; 9 m and 11 m lie on either side of its 10 m.
  EXPECT_TRUE(Triggers({0, 0}, North(9)));
  EXPECT_FALSE(Triggers({0, 0}, North(11)));

  // The farthest float latitude still within 10 m, and the next one.
  Vector2 edge = North(10);
  while (Metres({0, 0}, edge) > 10) edge.y = std::nextafter(edge.y, 0.0f);
  while (Metres({0, 0}, {0, std::nextafter(edge.y, 1.0f)}) <= 10) edge.y = std::nextafter(edge.y, 1.0f);
  // North(10) is rounded to a float and may fall on either side of the limit. The first loop above
  // walks down until the point is within 10 m, the second walks up while the next float still is.
  ASSERT_NEAR(Metres({0, 0}, edge), 10, 1e-3) << "the arccos resolves about half a millimetre here";
  EXPECT_TRUE(Triggers({0, 0}, edge)) << "exactly 10 m is in range";
  EXPECT_FALSE(Triggers({0, 0}, {0, std::nextafter(edge.y, 1.0f)}));

  notification->notificationTriggerDistance = 0;
  EXPECT_TRUE(Triggers({4.85f, 45.76f}, {4.85f, 45.76f})) << "at most the distance, not less than it";
}

TEST_F(MapDistanceNotificationTest, EverySpotInRangeSetsTheVariableAndTheLastOneStays) {
  // Seen from the first spot, the second is 0.00005 degrees north, about 5.6 m, and the third 0.01
  // degrees east, about 775 m at this latitude. Only the first two are in range.
  notification->notificationSpots = {{{4.85f, 45.76f}, &first}, {{4.85f, 45.76005f}, &second}, {{4.86f, 45.76f}, nullptr}};
  ReportLocation(4.85f, 45.76f);
  EXPECT_EQ(raised, (std::vector<const Content*>{&first, &second})) << "the nearer spot comes first in the list";
  EXPECT_EQ(closest.Value(), &second);
  // One line is logged for each spot in range, so the third spot leaves none.
  EXPECT_EQ(log.Lines(LogLevel::Info),
            (std::vector<std::string>{"(4.85, 45.76) -- (4.85, 45.76)", "(4.85, 45.76) -- (4.85, 45.76005)"}));
  for (const engine::LogEntry& entry : log.entries()) {
    EXPECT_EQ(entry.source, "MapDistanceNotification") << "the console tags it: " << entry.message;
  }

  // About 3.3 m from the first spot and 2.2 m from the second, so both are written again and
  // `raised` grows from 2 to 4.
  ReportLocation(4.85f, 45.76003f);
  EXPECT_EQ(raised.size(), 4u) << "staying in range notifies again at every report";

  // The new spot is last in the list and in range of the next report, so its null is the value
  // that stays.
  notification->notificationSpots.push_back({{4.85f, 45.76003f}, nullptr});
  ReportLocation(4.85f, 45.76004f);
  EXPECT_EQ(closest.Value(), nullptr) << "a spot without a POI empties the variable";
}

TEST_F(MapDistanceNotificationTest, AThousandthOfADegreeIsAbout111MetresBothWays) {
  // 0.001 degrees times pi / 180 times 6371 km is 111.19 m. Neighbouring floats near 45.76 are
  // about 0.4 m apart on the ground, hence the tolerance of 0.5.
  EXPECT_NEAR(Metres({4.85f, 45.76f}, {4.85f, 45.761f}), 111.19, 0.5);
  // Longitude is measured on the equator, because a degree of it shrinks with the cosine of the
  // latitude.
  EXPECT_NEAR(Metres({4.85f, 0}, {4.851f, 0}), 111.19, 0.5);
  EXPECT_NEAR(Metres({4.851f, 0}, {4.85f, 0}), 111.19, 0.5);
}

TEST_F(MapDistanceNotificationTest, MissingConfigurationIsReported) {
  // Lacks both the map and the variable, but only the map is reported: that check comes first and
  // ends the matter for this component.
  auto& unset = world.CreateGameObject("Unset").AddComponent<MapDistanceNotification>();
  auto& bare = world.CreateGameObject("Bare map").AddComponent<engine::geo::Map>();
  auto& withoutService = world.CreateGameObject("No service").AddComponent<MapDistanceNotification>();
  withoutService.map = &bare;
  withoutService._closestPOIVariable = &closest;
  auto& withoutVariable = world.CreateGameObject("No variable").AddComponent<MapDistanceNotification>();
  withoutVariable.map = &map;
  // This spot lies exactly at the location reported below, so only the missing variable keeps it
  // from being announced.
  withoutVariable.notificationSpots = {{{4.85f, 45.76f}, &first}};
  (void)unset;
  Step();
  ReportLocation(4.85f, 45.76f);
  EXPECT_EQ(log.Lines(LogLevel::Error),
            (std::vector<std::string>{"MapDistanceNotification : Map reference is required",
                                      "MapDistanceNotification : the map Bare map has no LocationService",
                                      "MapDistanceNotification : Closest POI Variable reference is required"}));
  // The fixture's own notification has no spots in this test, so it announces nothing either.
  EXPECT_TRUE(raised.empty());
}

}  // namespace
}  // namespace promenade
