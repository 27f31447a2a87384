#include "engine/geo/GpsdLocationSource.h"

#include <gps.h>

#include <cerrno>
#include <cmath>

namespace engine::geo {

namespace {
constexpr int kWaitMicroseconds = 100000;
const char* kPrefix = "LocationService : ";
}  // namespace

GpsdLocationSource::GpsdLocationSource(std::string host, std::string port)
    : _host(std::move(host)), _port(std::move(port)), _worker([this] { Run(); }) {}

GpsdLocationSource::~GpsdLocationSource() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _wake.notify_all();
  _worker.join();
}

std::vector<GeoPosition> GpsdLocationSource::Poll(double) {
  std::vector<GeoPosition> positions;
  std::vector<std::pair<LogLevel, std::string>> messages;
  {
    std::lock_guard lock(_mutex);
    positions.assign(_pending.begin(), _pending.end());
    _pending.clear();
    messages = std::exchange(_messages, {});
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

void GpsdLocationSource::Post(LogLevel level, std::string message) {
  std::lock_guard lock(_mutex);
  _messages.emplace_back(level, std::move(message));
}

void GpsdLocationSource::WaitBeforeRetry() {
  std::unique_lock lock(_mutex);
  _wake.wait_for(lock, kRetryInterval, [&] { return _stopping.load(); });
}

void GpsdLocationSource::Run() {
  bool warned = false;
  while (!_stopping) {
    gps_data_t data{};
    if (gps_open(_host.c_str(), _port.c_str(), &data) != 0) {
      if (!warned)
        Post(LogLevel::Warning, kPrefix + std::string("cannot reach gpsd at ") + Address() + " (" +
                                    gps_errstr(errno) + "); no device position until it answers");
      warned = true;
      WaitBeforeRetry();
      continue;
    }
    warned = false;
    gps_stream(&data, WATCH_ENABLE | WATCH_JSON, nullptr);
    Post(LogLevel::Info, kPrefix + std::string("connected to gpsd at ") + Address());
    const bool lost = Follow(data);
    gps_close(&data);
    if (lost) {
      Post(LogLevel::Warning, kPrefix + std::string("lost gpsd at ") + Address() + "; trying to reconnect");
      warned = true;  // the failed reconnects that follow need no warning of their own
      WaitBeforeRetry();
    }
  }
}

bool GpsdLocationSource::Follow(gps_data_t& data) {
  while (!_stopping) {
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
    std::lock_guard lock(_mutex);
    if (_pending.size() == kMaxPending) _pending.pop_front();
    _pending.push_back({data.fix.longitude, data.fix.latitude});
  }
  return false;
}

}  // namespace engine::geo
