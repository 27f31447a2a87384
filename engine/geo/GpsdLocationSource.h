#pragma once
// Positions from gpsd, the Linux location daemon, through libgps. A worker
// thread holds the connection and waits on it; the main thread only takes
// what has arrived, so a slow, missing or stopped daemon never holds up a
// frame. Without gpsd the source warns once, keeps trying every
// kRetryInterval, and says so when it reaches the daemon.
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/geo/LocationSource.h"

namespace engine::geo {

class GpsdLocationSource : public LocationSource {
 public:
  static constexpr std::chrono::milliseconds kRetryInterval{2000};
  // Fixes kept while nobody polls; older ones are dropped first.
  static constexpr std::size_t kMaxPending = 64;
  // How long stopping waits for the worker. A connected worker answers within
  // 0.1 s; one stuck connecting to a far host is left to finish on its own.
  static constexpr std::chrono::milliseconds kStopWait{500};

  GpsdLocationSource(std::string host, std::string port);
  ~GpsdLocationSource() override;

  std::vector<GeoPosition> Poll(double deltaTime) override;

 private:
  struct Shared;  // what the worker and the main thread share; outlives both
  std::shared_ptr<Shared> _shared;
  std::thread _worker;
};

}  // namespace engine::geo
