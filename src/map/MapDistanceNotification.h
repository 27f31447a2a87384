#pragma once
// Watches the device position reported by the map's location service and,
// for every configured spot within the trigger distance, sets the closest-POI
// variable to that spot's POI (so its event is raised once per spot in range,
// and the last one in list order stays).
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/events/Signal.h"
#include "engine/geo/LocationService.h"
#include "engine/geo/Map.h"
#include "engine/scene/Component.h"
#include "src/data/Content.h"
#include "src/data/ContentVariable.h"

namespace promenade {

class MapDistanceNotification : public engine::Component {
 public:
  struct NotificationSpot {
    engine::Vector2 coordinates{0, 0};  // x longitude, y latitude, in degrees
    engine::Ref<Content> poiContent;
  };

  // The distance in kilometres between two (longitude, latitude) positions
  // by the tour's formula: the east-west part averaged over both latitudes,
  // the north-south part along the meridian, on a sphere of 6371 km.
  static double DistanceKilometres(const engine::Vector2& a, const engine::Vector2& b);

  engine::Ref<engine::geo::Map> map;
  engine::Ref<ContentVariable> _closestPOIVariable;
  // Metres; a spot is in range at this distance or less.
  float notificationTriggerDistance = 10;
  std::vector<NotificationSpot> notificationSpots;
  // Found on the map's object before the first frame.
  engine::Ref<engine::geo::LocationService> _locationService;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void UpdateDistanceCheck(const engine::Vector2& location);

  std::optional<engine::CallbackId> _subscription;
};

}  // namespace promenade
