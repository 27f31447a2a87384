/*
 * Location changes from the map's LocationService drive this component. Start subscribes to them,
 * and ConsiderPosition then picks the next spot, measures the distance to it and, when it is near
 * enough, hands its panorama to Prefetch. Prefetch asks the texture budget for room before it
 * queues any picture, so a refusal costs no decoding.
 */
#include "src/map/PanoramaPrefetch.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/TextureBudget.h"
#include "engine/render/TextureLoader.h"

namespace promenade {

void PanoramaPrefetch::Start() {
  if (!_proximity || !_proximity->map) {
    engine::LogError("PanoramaPrefetch : Proximity reference with its map is required");
    return;
  }
  _locationService = _proximity->map->GetComponent<engine::geo::LocationService>();
  if (!_locationService) {
    engine::LogError("PanoramaPrefetch : the map " + _proximity->map->gameObject().name() + " has no LocationService");
    return;
  }
  // The callback tests its Ref before use, so a location arriving once the component is gone does
  // nothing.
  _subscription = _locationService->OnLocationChanged.Add(
      [self = engine::Ref<PanoramaPrefetch>(this)](engine::Vector2 location) {
        if (self) self->ConsiderPosition(location);
      });
}

void PanoramaPrefetch::OnDestroy() {
  // Both are still empty if Start returned early, and then there is nothing to remove.
  if (_subscription && _locationService) _locationService->OnLocationChanged.Remove(*_subscription);
}

const MapDistanceNotification::NotificationSpot* PanoramaPrefetch::NextSpot() const {
  if (!_proximity) return nullptr;
  const Content* current = _currentPOIVariable ? _currentPOIVariable->Value().get() : nullptr;
  const auto& spots = _proximity->notificationSpots;
  std::size_t next = 0;
  // The last match wins: with spots A, B, B, C and B current, next ends at 3, which is C. With no
  // current POI, or one that is not listed, it stays 0 and the search begins at the first spot.
  for (std::size_t i = 0; current && i < spots.size(); ++i)
    if (spots[i].poiContent.get() == current) next = i + 1;
  // A place may have several spots: its own are not "next".
  while (next < spots.size() && (!spots[next].poiContent || spots[next].poiContent.get() == current)) ++next;
  // The pointer leads into the watcher's own list, so use it before that list can change.
  return next < spots.size() ? &spots[next] : nullptr;
}

void PanoramaPrefetch::ConsiderPosition(const engine::Vector2& location) {
  const MapDistanceNotification::NotificationSpot* spot = NextSpot();
  // The distance comes in kilometres and the limit is in metres: 0.12 km becomes 120, which is
  // within the default 150.
  if (!spot || MapDistanceNotification::DistanceKilometres(location, spot->coordinates) * 1000 > prefetchDistance) return;
  // NextSpot passes over spots without content, so poiContent can be dereferenced here. An
  // attached asset of another type casts to null and is skipped.
  if (const auto* panorama = dynamic_cast<const Panorama*>(spot->poiContent->AttachedAsset().get());
      panorama && panorama->FacesCount() > 0)
    Prefetch(*panorama);
}

void PanoramaPrefetch::Prefetch(const Panorama& panorama) {
  const Panorama::CubeFaces& faces = panorama.PrimaryFaces();
  // Holds the six sides and the single picture, so one list serves every kind of panorama; entries
  // may be null and the loading loop drops them.
  const std::array<Texture2D*, 7> pictures = {faces.top.get(),   faces.front.get(),  faces.left.get(),   faces.back.get(),
                                              faces.right.get(), faces.bottom.get(), faces.picture.get()};
  engine::TextureBudget& budget = engine::TextureBudget::Of(world());
  // Locations keep arriving while the visitor is near, so a panorama already kept must stop here
  // instead of being requested again.
  if (budget.IsKept(&panorama)) return;
  if (!budget.Prefetch(&panorama, pictures)) {
    if (_noRoomFor != &panorama)
      engine::Log("PanoramaPrefetch : no room in the texture budget to decode the next place's panorama ahead");
    _noRoomFor = &panorama;
    return;
  }
  engine::TextureLoader& loader = engine::TextureLoader::Of(world());
  for (Texture2D* picture : pictures)
    if (picture) loader.Load(*picture, engine::TextureLoader::Priority::Ahead);
}

}  // namespace promenade

using promenade::PanoramaPrefetch;
REFLECT_CLASS(PanoramaPrefetch, engine::Component)
    .field("_proximity", &PanoramaPrefetch::_proximity)
    .field("_currentPOIVariable", &PanoramaPrefetch::_currentPOIVariable)
    .field("prefetchDistance", &PanoramaPrefetch::prefetchDistance);
