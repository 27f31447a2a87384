/*
 * Reads device positions from gpsd on a worker thread and hands them over when Poll is called. The
 * worker connects, follows fixes and waits before retrying, while fixes and log messages gather in
 * Shared under its mutex. Poll takes both and logs on its caller's thread. The source and the
 * worker each hold a share of that state, so it survives whichever ends first.
 */
#include "engine/geo/GpsdLocationSource.h"

#include <gps.h>

#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

#include "engine/core/Log.h"

namespace engine::geo {

namespace {
// A tenth of a second: the longest Follow waits for data before it looks at the stop flag again.
constexpr int kWaitMicroseconds = 100000;
const std::string kPrefix = "LocationService : ";
}  // namespace

struct GpsdLocationSource::Shared {
  Shared(std::string host, std::string port) : host(std::move(host)), port(std::move(port)) {}

  void Run();
  // Reads fixes until the connection fails (true) or the source stops (false).
  bool Follow(gps_data_t& data);
  void Post(LogLevel level, std::string message);
  void WaitBeforeRetry();
  bool Stopping() {
    std::lock_guard lock(mutex);
    return stopping;
  }
  std::string Address() const { return host + ":" + port; }

  const std::string host;
  const std::string port;
  std::mutex mutex;  // guards what follows
  std::condition_variable changed;
  bool stopping = false;
  bool finished = false;
  std::deque<GeoPosition> pending;
  std::vector<std::pair<LogLevel, std::string>> messages;
};

GpsdLocationSource::GpsdLocationSource(std::string host, std::string port)
    : _shared(std::make_shared<Shared>(std::move(host), std::move(port))) {
  _worker = std::thread([shared = _shared] {
    shared->Run();
    std::lock_guard lock(shared->mutex);
    // Set after Run has returned, so a destructor that sees it can join without a long wait.
    shared->finished = true;
    shared->changed.notify_all();
  });
}

GpsdLocationSource::~GpsdLocationSource() {
  std::unique_lock lock(_shared->mutex);
  _shared->stopping = true;
  _shared->changed.notify_all();
  // Waiting releases the mutex, which the worker needs to see stopping and to set finished; if the
  // worker has already ended, this returns at once.
  const bool finished = _shared->changed.wait_for(lock, kStopWait, [&] { return _shared->finished; });
  lock.unlock();
  if (finished) {
    _worker.join();
  } else {
    _worker.detach();  // it holds its share of the state and ends after its connect gives up
  }
}

std::vector<GeoPosition> GpsdLocationSource::Poll(double) {
  std::vector<GeoPosition> positions;
  std::vector<std::pair<LogLevel, std::string>> messages;
  {
    std::lock_guard lock(_shared->mutex);
    positions.assign(_shared->pending.begin(), _shared->pending.end());
    _shared->pending.clear();
    // Messages are moved out under the lock and logged after it, so slow logging never holds up
    // the worker.
    messages = std::exchange(_shared->messages, {});
  }
  for (const auto& [level, message] : messages) {
    if (level == LogLevel::Warning) {
      LogWarning(message);
    } else {
      Log(message);
    }
  }
  return positions;
}

void GpsdLocationSource::Shared::Post(LogLevel level, std::string message) {
  std::lock_guard lock(mutex);
  messages.emplace_back(level, std::move(message));
}

void GpsdLocationSource::Shared::WaitBeforeRetry() {
  std::unique_lock lock(mutex);
  // Setting stopping ends this wait early, so shutdown does not sit through the retry interval.
  changed.wait_for(lock, kRetryInterval, [&] { return stopping; });
}

void GpsdLocationSource::Shared::Run() {
  // Limits an outage to one warning: set by a failed connect or a lost connection, cleared by the
  // next successful connect.
  bool warned = false;
  while (!Stopping()) {
    gps_data_t data{};
    if (gps_open(host.c_str(), port.c_str(), &data) != 0) {
      if (!warned)
        Post(LogLevel::Warning, kPrefix + "cannot reach gpsd at " + Address() + " (" + gps_errstr(errno) +
                                    "); no device position until it answers");
      warned = true;
      WaitBeforeRetry();
      continue;
    }
    warned = false;
    gps_stream(&data, WATCH_ENABLE | WATCH_JSON, nullptr);
    Post(LogLevel::Info, kPrefix + "connected to gpsd at " + Address());
    const bool lost = Follow(data);
    gps_close(&data);
    if (lost) {
      Post(LogLevel::Warning, kPrefix + "lost gpsd at " + Address() + "; trying to reconnect");
      warned = true;  // the failed reconnects that follow need no warning of their own
      WaitBeforeRetry();
    }
  }
}

bool GpsdLocationSource::Shared::Follow(gps_data_t& data) {
  while (!Stopping()) {
    // gps_waiting returns false for a quiet interval as well as for a failure; errno tells them
    // apart, so a stale value would look like a lost connection.
    errno = 0;
    if (!gps_waiting(&data, kWaitMicroseconds)) {
      if (errno != 0 && errno != EINTR) return true;  // the socket failed
      continue;
    }
    data.set = 0;
    if (gps_read(&data, nullptr, 0) == -1) return true;
    const bool hasFix = (data.set & LATLON_SET) && data.fix.mode >= MODE_2D && std::isfinite(data.fix.latitude) &&
                        std::isfinite(data.fix.longitude);
    if (!hasFix) continue;
    std::lock_guard lock(mutex);
    // When Poll falls behind, the oldest fix is dropped, which bounds the queue and keeps the
    // newest positions.
    if (pending.size() == kMaxPending) pending.pop_front();
    // A non-finite error estimate becomes 0, which GeoPosition reads as accuracy not stated.
    const float accuracy = std::isfinite(data.fix.eph) ? static_cast<float>(data.fix.eph) : 0.0f;
    pending.push_back({data.fix.longitude, data.fix.latitude, accuracy});
  }
  return false;
}

}  // namespace engine::geo
