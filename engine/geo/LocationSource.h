#pragma once
// Where the location service gets device positions from. The service polls
// its source once a frame on the main thread; a source that waits on a device
// or a daemon does so on its own thread and only hands results over here.
#include <vector>

#include "engine/geo/GeoPosition.h"

namespace engine::geo {

class LocationSource {
 public:
  virtual ~LocationSource() = default;
  // The positions that arrived since the last poll, oldest first. `deltaTime`
  // is the frame time step in seconds, for sources that keep their own pace.
  // Writes the source's own warnings to the log, on the calling thread.
  virtual std::vector<GeoPosition> Poll(double deltaTime) = 0;
};

}  // namespace engine::geo
