#pragma once
// Announces each arrival at a place once per approach. The proximity watcher
// sets the closest-POI variable on every report in range, so a visitor who
// stands at a place, or whose position jitters across the edge of its range,
// would be told again and again. This component sits between that variable's
// event (whose listener calls AnnounceClosestPOI) and the notification view
// (which _onArrival reaches): a place is announced when the visitor comes
// within range, and again only after they have left it by leaveMargin metres
// beyond the trigger distance, plus the position's reported accuracy.
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/events/Response.h"
#include "engine/events/Signal.h"
#include "engine/geo/LocationService.h"
#include "engine/scene/Component.h"
#include "src/data/Content.h"
#include "src/map/MapDistanceNotification.h"

namespace promenade {

class ArrivalAnnouncer : public engine::Component {
 public:
  // Runs _onArrival when the POI that the closest-POI variable holds has not
  // been announced since the visitor last left it.
  void AnnounceClosestPOI();
  // Whether the POI was announced and the visitor has not left it since.
  bool IsAnnounced(const Content& poi) const;

  // Its spots, trigger distance, closest-POI variable and map are the ones used.
  engine::Ref<MapDistanceNotification> _proximity;
  // Metres beyond the trigger distance that count as having left a place.
  float leaveMargin = 10;
  engine::Response<> _onArrival;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void ForgetPlacesLeft(const engine::Vector2& location);
  bool HasLeft(const Content& poi, const engine::Vector2& location, float accuracy) const;

  std::vector<engine::Ref<Content>> _announced;
  engine::Ref<engine::geo::LocationService> _locationService;
  std::optional<engine::CallbackId> _subscription;
};

}  // namespace promenade
