/*
 * Keeps a list of POIs already announced. AnnounceClosestPOI adds to it and fires the response,
 * while each location change from the map's LocationService removes the places that have been
 * left, which makes them ready to be announced again. Start must find the proximity watcher, its
 * map and the service before that second half can run.
 */
#include "src/map/ArrivalAnnouncer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "src/data/ContentVariable.h"

namespace promenade {

void ArrivalAnnouncer::Start() {
  if (!_proximity || !_proximity->map) {
    engine::LogError("ArrivalAnnouncer : Proximity reference with its map is required");
    return;
  }
  _locationService = _proximity->map->GetComponent<engine::geo::LocationService>();
  if (!_locationService) {
    engine::LogError("ArrivalAnnouncer : the map " + _proximity->map->gameObject().name() + " has no LocationService");
    return;
  }
  _subscription = _locationService->OnLocationChanged.Add(
      [self = engine::Ref<ArrivalAnnouncer>(this)](engine::Vector2 location) {
        if (self) self->ForgetPlacesLeft(location);
      });
}

void ArrivalAnnouncer::OnDestroy() {
  // Start can return before it subscribes, and the service may be destroyed first, so both are
  // checked.
  if (_subscription && _locationService) _locationService->OnLocationChanged.Remove(*_subscription);
}

void ArrivalAnnouncer::AnnounceClosestPOI() {
  if (!_proximity || !_proximity->_closestPOIVariable) {
    engine::LogError("ArrivalAnnouncer : Proximity reference with its Closest POI Variable is required");
    return;
  }
  const engine::Ref<Content> poi = _proximity->_closestPOIVariable->Value();
  if (!poi || IsAnnounced(*poi)) return;
  // Recorded before the response runs, so a listener that leads back here finds the POI already
  // announced.
  _announced.push_back(poi);
  _onArrival.Invoke();
}

bool ArrivalAnnouncer::IsAnnounced(const Content& poi) const {
  // Compares object identity: two Content objects with equal data count as different places.
  return std::any_of(_announced.begin(), _announced.end(),
                     [&](const engine::Ref<Content>& announced) { return announced.get() == &poi; });
}

void ArrivalAnnouncer::ForgetPlacesLeft(const engine::Vector2& location) {
  const auto& position = _locationService->position();
  const float accuracy = position ? position->accuracy : 0.0f;
  // Entries whose content no longer exists are dropped too, so HasLeft gets a live POI. Without a
  // known position the accuracy counts as 0.
  std::erase_if(_announced, [&](const engine::Ref<Content>& poi) { return !poi || HasLeft(*poi, location, accuracy); });
}

// Left once every spot of the POI lies beyond the range and the margin; a
// position that may be off by its accuracy must be that much further out.
bool ArrivalAnnouncer::HasLeft(const Content& poi, const engine::Vector2& location, float accuracy) const {
  // With a trigger distance of 50, a margin of 10 and an accuracy of 15, the limit is 75 metres:
  // at 70 the POI stays announced, at 80 it is forgotten.
  const double leaveMetres = _proximity->notificationTriggerDistance + leaveMargin + accuracy;
  return std::none_of(_proximity->notificationSpots.begin(), _proximity->notificationSpots.end(),
                      [&](const MapDistanceNotification::NotificationSpot& spot) {
                        // Distances come in kilometres, hence the factor 1000. A POI that no
                        // longer has a spot matches nothing here and counts as left.
                        return spot.poiContent.get() == &poi &&
                               MapDistanceNotification::DistanceKilometres(location, spot.coordinates) * 1000 <=
                                   leaveMetres;
                      });
}

}  // namespace promenade

using promenade::ArrivalAnnouncer;
REFLECT_CLASS(ArrivalAnnouncer, engine::Component)
    .field("_proximity", &ArrivalAnnouncer::_proximity)
    .field("leaveMargin", &ArrivalAnnouncer::leaveMargin)
    .field("_onArrival", &ArrivalAnnouncer::_onArrival)
    .method("AnnounceClosestPOI", &ArrivalAnnouncer::AnnounceClosestPOI);
