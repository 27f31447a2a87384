/*
 * Converts between degrees and the unit square with Project and Unproject; the tile functions only
 * scale those results by 2^zoom.
 */
#include "engine/geo/WebMercator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::geo::WebMercator {

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kToRadians = kPi / 180.0;
}  // namespace

glm::dvec2 Project(const GeoPosition& position) {
  // Without the clamp the logarithm below would run off towards infinity near the poles.
  const double latitude = std::clamp(position.latitude, -kMaxLatitude, kMaxLatitude) * kToRadians;
  const double x = (position.longitude + 180.0) / 360.0;
  // At the equator tan(π/4) is 1 and its logarithm 0, so y is 0.5; northern latitudes give smaller
  // values.
  const double y = 0.5 - std::log(std::tan(kPi / 4 + latitude / 2)) / (2 * kPi);
  return {x, y};
}

GeoPosition Unproject(const glm::dvec2& unit) {
  const double longitude = unit.x * 360.0 - 180.0;
  const double latitude = std::atan(std::sinh(kPi * (1 - 2 * unit.y))) / kToRadians;
  return {longitude, latitude};
}

double WorldSize(double zoom) { return kTileSize * std::exp2(zoom); }

glm::dvec2 ToTile(const GeoPosition& position, double zoom) { return Project(position) * std::exp2(zoom); }

GeoPosition FromTile(const glm::dvec2& tile, double zoom) { return Unproject(tile / std::exp2(zoom)); }

double WrapLongitude(double longitude) {
  if (longitude >= -180.0 && longitude < 180.0) return longitude;  // untouched: no rounding
  // fmod keeps the sign of its first argument, so negative results need another turn: -190 gives
  // -10, then 350, then 170.
  const double wrapped = std::fmod(longitude + 180.0, 360.0);
  return (wrapped < 0 ? wrapped + 360.0 : wrapped) - 180.0;
}

}  // namespace engine::geo::WebMercator
