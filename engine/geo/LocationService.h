#pragma once
// Reports the device position on the main thread when the device has moved.
// It sits on the map's scene object; app code subscribes to OnLocationChanged
// and gets (x longitude, y latitude) in degrees. The source comes from the
// settings and is made at the first frame (or the first call of source()), so
// settings given right after the component is added take effect. Reports
// are made in the Input phase of the frame, one per position that moved,
// oldest first.
#include <memory>
#include <optional>

#include "engine/core/Math.h"
#include "engine/events/Signal.h"
#include "engine/geo/GeoPosition.h"
#include "engine/geo/LocationSettings.h"
#include "engine/geo/LocationSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace engine::geo {

class LocationService : public Component {
 public:
  Signal<Vector2> OnLocationChanged;

  const LocationSettings& settings() const { return _settings; }
  // Drops the current source; the next frame makes one from the settings.
  // Throws std::invalid_argument for a replay speed that is not above 0.
  void SetSettings(LocationSettings settings);
  // Uses the given source instead of the one the settings name.
  void SetSource(std::unique_ptr<LocationSource> source);
  // The source in use, made from the settings when there is none yet; none
  // when that failed (the failure has been logged).
  LocationSource* source();

  // The last position reported; none before the first.
  const std::optional<GeoPosition>& position() const { return _position; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { _source.reset(); }

 private:
  void Poll();
  void Report(const GeoPosition& position);
  std::unique_ptr<LocationSource> MakeSource() const;

  LocationSettings _settings;
  std::unique_ptr<LocationSource> _source;
  bool _sourceTried = false;
  std::optional<GeoPosition> _position;
  std::optional<World::HookId> _hook;
};

}  // namespace engine::geo
