#include "engine/geo/TrackReplaySource.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine::geo {

TrackReplaySource::TrackReplaySource(const Track& track, double speed) : _speed(speed) {
  if (!(speed > 0)) throw std::invalid_argument("The replay speed must be above 0 (got " + std::to_string(speed) + ")");
  double offset = 0;
  for (std::size_t i = 0; i < track.points.size(); ++i) {
    if (i > 0) {
      const auto& before = track.points[i - 1].time;
      const auto& now = track.points[i].time;
      offset += before && now ? std::max(0.0, *now - *before) : kUntimedGap;
    }
    _points.push_back({track.points[i].position, offset});
  }
}

// The first poll delivers the first point; later polls advance the replay
// clock by the frame time first.
std::vector<GeoPosition> TrackReplaySource::Poll(double deltaTime) {
  if (_started) _elapsed += deltaTime * _speed;
  _started = true;
  std::vector<GeoPosition> due;
  while (_next < _points.size() && _points[_next].offset <= _elapsed) due.push_back(_points[_next++].position);
  return due;
}

}  // namespace engine::geo
