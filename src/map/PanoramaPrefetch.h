#pragma once
// Decodes ahead the panorama of the place the visitor is likely to open
// next, so that arriving there shows it sharp at once: once the position is
// within prefetchDistance of that place, its primary face set is decoded
// and uploaded at low priority into the texture budget's spare room (and
// dropped again by the budget when room is needed). The next place is the
// one after the current POI in the proximity watcher's list of spots (the
// first one before any place is opened).
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/events/Signal.h"
#include "engine/geo/LocationService.h"
#include "engine/scene/Component.h"
#include "src/data/Content.h"
#include "src/data/ContentVariable.h"
#include "src/data/Panorama.h"
#include "src/map/MapDistanceNotification.h"

namespace promenade {

class PanoramaPrefetch : public engine::Component {
 public:
  // The spot of the place that follows the current POI in the list; none at
  // the end of the list.
  const MapDistanceNotification::NotificationSpot* NextSpot() const;
  // Prefetches the next place's panorama when the position is close enough.
  void ConsiderPosition(const engine::Vector2& location);

  // Its spots and map (with the location service) are the ones used.
  engine::Ref<MapDistanceNotification> _proximity;
  engine::Ref<ContentVariable> _currentPOIVariable;
  // Metres from the next place within which its panorama is decoded ahead.
  float prefetchDistance = 150;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Prefetch(const Panorama& panorama);

  engine::Ref<engine::geo::LocationService> _locationService;
  std::optional<engine::CallbackId> _subscription;
  const Panorama* _noRoomFor = nullptr;  // told once per place
};

}  // namespace promenade
