#pragma once
// Positions from gpsd, the Linux location daemon, through libgps. A worker
// thread holds the connection and waits on it; the main thread only takes
// what has arrived, so a slow, missing or stopped daemon never holds up a
// frame. Without gpsd the source warns once, keeps trying every
// kRetryInterval, and says so when it reaches the daemon.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/geo/LocationSource.h"

struct gps_data_t;  // libgps

namespace engine::geo {

class GpsdLocationSource : public LocationSource {
 public:
  static constexpr std::chrono::milliseconds kRetryInterval{2000};
  // Fixes kept while nobody polls; older ones are dropped first.
  static constexpr std::size_t kMaxPending = 64;

  GpsdLocationSource(std::string host, std::string port);
  // Stops the worker and waits for it: at most one wait on the daemon (0.1 s)
  // once it is connected.
  ~GpsdLocationSource() override;

  std::vector<GeoPosition> Poll(double deltaTime) override;

 private:
  void Run();
  // Reads fixes until the connection fails (true) or the source stops (false).
  bool Follow(::gps_data_t& data);
  void Post(LogLevel level, std::string message);
  void WaitBeforeRetry();
  std::string Address() const { return _host + ":" + _port; }

  const std::string _host;
  const std::string _port;
  std::atomic<bool> _stopping{false};
  std::mutex _mutex;  // guards what follows, and wakes the worker's retry wait
  std::condition_variable _wake;
  std::deque<GeoPosition> _pending;
  std::vector<std::pair<LogLevel, std::string>> _messages;
  std::thread _worker;  // last: it starts once everything above exists
};

}  // namespace engine::geo
