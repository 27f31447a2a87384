// In the browser the device position comes from the Geolocation API
// (watchPosition) instead of gpsd: the browser calls back between frames and
// the fixes wait for the next poll. Its errors are reported as gpsd's are: a
// warning once, and a line when positions flow again. A refused permission is
// final for the page's life; the page shows its own message too.
#include <emscripten/emscripten.h>

#include <cmath>
#include <deque>
#include <map>
#include <utility>

#include "engine/core/Log.h"
#include "engine/geo/GpsdLocationSource.h"

namespace engine::geo {

namespace {
const std::string kPrefix = "LocationService : ";
constexpr int kPermissionDenied = 1;  // GeolocationPositionError.PERMISSION_DENIED

// What the browser's callbacks fill and Poll empties.
struct PositionWatch {
  int watch = -1;
  bool warned = false;
  bool flowing = false;
  std::deque<GeoPosition> pending;
  std::vector<std::pair<LogLevel, std::string>> messages;
};

std::map<int, std::weak_ptr<PositionWatch>>& Watches() {
  static std::map<int, std::weak_ptr<PositionWatch>> watches;
  return watches;
}

// clang-format off
EM_JS(int, promenade_geolocation_watch, (), {
  if (!navigator.geolocation) return -1;
  let id = -1;
  id = navigator.geolocation.watchPosition(
    (p) => {
      Module._promenade_geolocation_fix(id, p.coords.latitude, p.coords.longitude, p.coords.accuracy);
      if (Module.onPromenadeNotice) Module.onPromenadeNotice("location", 0);
    },
    (e) => {
      const text = e.message || "";
      const size = lengthBytesUTF8(text) + 1;
      const message = _malloc(size);
      stringToUTF8(text, message, size);
      Module._promenade_geolocation_error(id, e.code, message);
      _free(message);
      if (Module.onPromenadeNotice) Module.onPromenadeNotice("location", e.code);
    },
    {enableHighAccuracy: true, maximumAge: 0, timeout: 10000});  // a phone that finds no position says so
  return id;
});
EM_JS(void, promenade_geolocation_clear, (int id), { navigator.geolocation && navigator.geolocation.clearWatch(id); });
// clang-format on

std::shared_ptr<PositionWatch> Watch(int id) {
  auto found = Watches().find(id);
  return found == Watches().end() ? nullptr : found->second.lock();
}

}  // namespace

struct GpsdLocationSource::Shared : PositionWatch {};

GpsdLocationSource::GpsdLocationSource(std::string, std::string) : _shared(std::make_shared<Shared>()) {
  _shared->watch = promenade_geolocation_watch();
  if (_shared->watch < 0) {
    _shared->messages.emplace_back(LogLevel::Warning, kPrefix + "the browser has no geolocation; no device position");
    return;
  }
  Watches()[_shared->watch] = _shared;
}

GpsdLocationSource::~GpsdLocationSource() {
  if (_shared->watch < 0) return;
  promenade_geolocation_clear(_shared->watch);
  Watches().erase(_shared->watch);
}

std::vector<GeoPosition> GpsdLocationSource::Poll(double) {
  std::vector<GeoPosition> positions(_shared->pending.begin(), _shared->pending.end());
  _shared->pending.clear();
  for (const auto& [level, message] : std::exchange(_shared->messages, {})) {
    if (level == LogLevel::Warning) {
      LogWarning(message);
    } else {
      Log(message);
    }
  }
  return positions;
}

}  // namespace engine::geo

using engine::geo::GpsdLocationSource;

extern "C" EMSCRIPTEN_KEEPALIVE void promenade_geolocation_fix(int id, double latitude, double longitude, double accuracy) {
  auto shared = engine::geo::Watch(id);
  if (!shared || !std::isfinite(latitude) || !std::isfinite(longitude)) return;
  if (!shared->flowing)
    shared->messages.emplace_back(engine::LogLevel::Info, engine::geo::kPrefix + "receiving the browser's location (accuracy " +
                                                              std::to_string(std::lround(accuracy)) + " m)");
  shared->flowing = true;
  shared->warned = false;
  if (shared->pending.size() == GpsdLocationSource::kMaxPending) shared->pending.pop_front();
  shared->pending.push_back({longitude, latitude});
}

extern "C" EMSCRIPTEN_KEEPALIVE void promenade_geolocation_error(int id, int code, const char* message) {
  auto shared = engine::geo::Watch(id);
  if (!shared || shared->warned) return;
  shared->warned = true;
  shared->flowing = false;
  const std::string why = code == engine::geo::kPermissionDenied ? "the visitor refused the location permission"
                                                                   : "no location from the browser (" + std::string(message) + ")";
  shared->messages.emplace_back(engine::LogLevel::Warning, engine::geo::kPrefix + why + "; no device position until it answers");
}
