/*
 * Compares each reported device location with a list of spots and writes the content of those in
 * range into a variable. Start finds the location service on the map's object and subscribes; from
 * then on UpdateDistanceCheck runs for each report, and OnDestroy ends the subscription. Distances
 * come from DistanceKilometres, which joins an east-west and a north-south part as the sides of a
 * right angle.
 */
#include "src/map/MapDistanceNotification.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/ParseNumber.h"
#include "engine/reflect/Reflect.h"

namespace promenade {

namespace {

constexpr double kEarthRadiusKilometres = 6371;
constexpr double kRadians = std::numbers::pi / 180;

double ZeroIfNaN(double value) { return std::isnan(value) ? 0 : value; }

// Each component in the fewest digits that read back as the same float.
std::string Written(const engine::Vector2& position) {
  return "(" + engine::FormatShortest(position.x) + ", " + engine::FormatShortest(position.y) + ")";
}

}  // namespace

double MapDistanceNotification::DistanceKilometres(const engine::Vector2& a, const engine::Vector2& b) {
  // The longitude difference is taken in single precision, like the
  // positions it comes from, and only then widened.
  const float longitudeDifference = a.x - b.x;
  const double deltaLongitude = static_cast<double>(longitudeDifference) * kRadians;
  const double latitudeA = static_cast<double>(a.y) * kRadians;
  const double latitudeB = static_cast<double>(b.y) * kRadians;
  // The great-circle distance between two points on the same latitude. One degree of longitude
  // gives about 111.2 km at the equator and 55.6 km at latitude 60, which is why the result is
  // averaged over both latitudes.
  const auto eastWest = [&](double latitude) {
    const double sine = std::sin(latitude), cosine = std::cos(latitude);
    return std::abs(kEarthRadiusKilometres * std::acos(sine * sine + cosine * cosine * std::cos(deltaLongitude)));
  };
  // An arccos argument that rounding pushed above 1 gives NaN: no distance.
  const double x = ZeroIfNaN((eastWest(latitudeA) + eastWest(latitudeB)) / 2);
  // The argument equals the cosine of the latitude difference, so this is the arc along a
  // meridian; longitude plays no part.
  const double y = ZeroIfNaN(kEarthRadiusKilometres * std::acos(std::sin(latitudeA) * std::sin(latitudeB) +
                                                                 std::cos(latitudeA) * std::cos(latitudeB)));
  return std::sqrt(x * x + y * y);
}

void MapDistanceNotification::Start() {
  if (!map) {
    engine::LogError("MapDistanceNotification : Map reference is required");
    return;
  }
  _locationService = map->GetComponent<engine::geo::LocationService>();
  if (!_locationService) {
    engine::LogError("MapDistanceNotification : the map " + map->gameObject().name() + " has no LocationService");
    return;
  }
  // This does not stop the subscription: UpdateDistanceCheck tests the variable on each report, so
  // one that is set later is still used.
  if (!_closestPOIVariable) engine::LogError("MapDistanceNotification : Closest POI Variable reference is required");
  // The callback tests its reference to the component before using it, and the returned id is kept
  // so that OnDestroy can remove exactly this callback.
  _subscription = _locationService->OnLocationChanged.Add(
      [self = engine::Ref<MapDistanceNotification>(this)](engine::Vector2 location) {
        if (self) self->UpdateDistanceCheck(location);
      });
}

void MapDistanceNotification::OnDestroy() {
  // The id is empty when Start returned early, and then there is nothing to remove.
  if (_subscription && _locationService) _locationService->OnLocationChanged.Remove(*_subscription);
}

void MapDistanceNotification::UpdateDistanceCheck(const engine::Vector2& location) {
  if (!_closestPOIVariable) return;
  for (const NotificationSpot& spot : notificationSpots) {
    // Kilometres become metres for the comparison: with a trigger distance of 10, 0.008 km is 8
    // and in range, while 0.012 km is 12 and skipped.
    if (DistanceKilometres(location, spot.coordinates) * 1000 > notificationTriggerDistance) continue;
    engine::Log(Written(location) + " -- " + Written(spot.coordinates), "MapDistanceNotification");
    // No record is kept of spots already reported, so a device that stays in range sets the
    // variable again with each location report.
    _closestPOIVariable->SetValue(spot.poiContent);
  }
}

}  // namespace promenade

using promenade::MapDistanceNotification;
using NotificationSpot = promenade::MapDistanceNotification::NotificationSpot;
REFLECT_RECORD(NotificationSpot)
    .field("coordinates", &NotificationSpot::coordinates)
    .field("poiContent", &NotificationSpot::poiContent);
REFLECT_CLASS(MapDistanceNotification, engine::Component)
    .field("map", &MapDistanceNotification::map)
    .field("_closestPOIVariable", &MapDistanceNotification::_closestPOIVariable)
    .field("notificationTriggerDistance", &MapDistanceNotification::notificationTriggerDistance)
    .field("notificationSpots", &MapDistanceNotification::notificationSpots)
    .field("_locationService", &MapDistanceNotification::_locationService);
