#pragma once
// Replays a recorded track by frame time: each point comes when as much time
// has passed since the first as separated them in the recording, divided by
// `speed` (2 replays twice as fast). Gaps without times on both sides count
// as `kUntimedGap`; a recording that runs back in time gives no wait. The
// replay ends with the last point.
#include "engine/geo/LocationSource.h"
#include "engine/geo/Track.h"

namespace engine::geo {

class TrackReplaySource : public LocationSource {
 public:
  static constexpr double kUntimedGap = 1.0;

  // Throws std::invalid_argument unless speed > 0.
  TrackReplaySource(const Track& track, double speed = 1.0);

  std::vector<GeoPosition> Poll(double deltaTime) override;
  bool finished() const { return _next == _points.size(); }

 private:
  struct Due {
    GeoPosition position;
    double offset;  // seconds of recording after the first point
  };
  std::vector<Due> _points;
  double _speed;
  double _elapsed = 0;  // seconds of recording replayed
  bool _started = false;
  std::size_t _next = 0;
};

}  // namespace engine::geo
