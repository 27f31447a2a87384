// One arrival per approach: the proximity watcher reports a place on every
// position in range, the announcer passes it on once until the visitor has
// left the place by its margin (and the position's accuracy).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "src/data/Content.h"
#include "src/data/ContentVariable.h"
#include "src/data/Event.h"
#include "src/data/EventListener.h"
#include "src/map/ArrivalAnnouncer.h"
#include "src/map/MapDistanceNotification.h"
#include "tests/map/MapFixture.h"

namespace promenade {
namespace {

constexpr double kDegreesPerMetre = 180.0 / (std::numbers::pi * 6371000.0);

class ArrivalAnnouncerTest : public testing::MapTest {
 protected:
  ArrivalAnnouncerTest()
      : closest(*DataObject::Create<ContentVariable>("closest POI")),
        changed(*DataObject::Create<Event>("closest changed")),
        halle(Poi("poi-halle")),
        porte(Poi("poi-porte")) {
    closest.SetOnValueChanged(&changed);
    auto& proximityObject = world.CreateGameObject("Proximity");
    proximity = &proximityObject.AddComponent<MapDistanceNotification>();
    proximity->map = &map;
    proximity->_closestPOIVariable = &closest;
    proximity->notificationTriggerDistance = 15;
    // The hall at the origin, the gate 200 m east of it.
    proximity->notificationSpots = {{{0, 0}, &halle}, {East(200), &porte}};
    announcer = &proximityObject.AddComponent<ArrivalAnnouncer>();
    announcer->_proximity = proximity;
    announcer->_onArrival.AddListener([this] { announced.push_back(closest.Value().get()); });

    auto& listenerObject = world.CreateGameObject("Listener", nullptr, false);
    auto& listener = listenerObject.AddComponent<EventListener>();
    listener.listenedEvent = &changed;
    listener.response.AddListener([this] {
      ++reported;
      announcer->AnnounceClosestPOI();
    });
    listenerObject.SetActive(true);
    Step();  // both subscribe before their first frame
  }
  Content& Poi(const std::string& id) {
    Content& poi = *DataObject::Create<Content>(id);
    poi.id = id;
    return poi;
  }
  static engine::Vector2 East(double metres) { return {static_cast<float>(metres * kDegreesPerMetre), 0.0f}; }
  // A report `metres` north of the hall, or of `from`.
  void ReportNorth(double metres, float accuracy = 0, engine::Vector2 from = {0, 0}) {
    dynamic_cast<engine::geo::ScriptedLocationSource&>(*location.source())
        .Push({from.x, from.y + metres * kDegreesPerMetre, accuracy});
    Step();
  }

  ContentVariable& closest;
  Event& changed;
  Content& halle;
  Content& porte;
  MapDistanceNotification* proximity = nullptr;
  ArrivalAnnouncer* announcer = nullptr;
  std::vector<const Content*> announced;
  int reported = 0;
};

TEST_F(ArrivalAnnouncerTest, APositionWobblingAcrossTheEdgeForTwoMinutesAnnouncesOnce) {
  // Once a second, 15 m +- 8 m from the hall: in and out of its range.
  for (int second = 0; second < 120; ++second) ReportNorth(15 + 8 * std::sin(second * 0.9), 3);
  EXPECT_GT(reported, 30) << "the watcher reports the hall at every position in range";
  EXPECT_EQ(announced, std::vector<const Content*>{&halle});
  EXPECT_TRUE(announcer->IsAnnounced(halle));
}

TEST_F(ArrivalAnnouncerTest, APlaceIsAnnouncedAgainOnlyAfterTheVisitorLeftItByTheMargin) {
  struct Walk {
    const char* what;
    double farthest;  // metres from the hall between the two visits
    float accuracy;   // of the position out there
    int announcements;
  };
  const Walk walks[] = {
      {"within range and margin (15 + 10 m)", 24, 0, 1},
      {"beyond them", 26, 0, 2},
      {"beyond them, but the position may be 5 m off", 29, 5, 1},
      {"beyond them and the accuracy", 31, 5, 2},
  };
  for (const Walk& walk : walks) {
    ReportNorth(100);  // far away: a fresh approach
    announced.clear();
    ReportNorth(3);
    ReportNorth(walk.farthest, walk.accuracy);
    ReportNorth(2);
    EXPECT_EQ(static_cast<int>(announced.size()), walk.announcements) << walk.what;
  }
}

TEST_F(ArrivalAnnouncerTest, EachPlaceHasItsOwnMemory) {
  ReportNorth(2);
  ReportNorth(2, 0, East(200));  // the gate: the hall is left, 200 m away
  ReportNorth(3, 0, East(200));
  ReportNorth(1);
  EXPECT_EQ(announced, (std::vector<const Content*>{&halle, &porte, &halle}));
  EXPECT_FALSE(announcer->IsAnnounced(porte)) << "the gate is 200 m behind";
}

}  // namespace
}  // namespace promenade
