/*
 * Reads one neighbouring Street View panorama from a nested JSON array and works out its pan and
 * distance from the current one. StreetViewElement walks the array, and the number and string
 * readers add a type check, so an absent or mistyped entry becomes an empty result. Only a missing
 * longitude or latitude marks the record broken. Pan is measured between projected tile points,
 * distance on a sphere.
 */
#include "src/viewer/GoogleStreetViewDirection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavrel {

namespace {
constexpr double kDegrees = std::numbers::pi / 180.0;
constexpr double kEarthRadiusKm = 6371.0;

// Rounding can push an acos argument slightly above 1 when two points coincide; the NaN this gives
// stands for a distance of 0.
double ZeroWhenNaN(double value) { return std::isnan(value) ? 0.0 : value; }
}  // namespace

// Path {2, 0, 3} means root[2][0][3]. An empty path returns the root itself, and a null root is
// accepted.
const nlohmann::json* StreetViewElement(const nlohmann::json* root, std::initializer_list<std::size_t> path) {
  const nlohmann::json* element = root;
  for (const std::size_t index : path) {
    if (!element || !element->is_array() || index >= element->size()) return nullptr;
    element = &(*element)[index];
  }
  return element;
}

std::optional<double> StreetViewNumber(const nlohmann::json* root, std::initializer_list<std::size_t> path) {
  const nlohmann::json* element = StreetViewElement(root, path);
  if (!element || !element->is_number()) return std::nullopt;
  return element->get<double>();
}

std::optional<std::string> StreetViewString(const nlohmann::json* root, std::initializer_list<std::size_t> path) {
  const nlohmann::json* element = StreetViewElement(root, path);
  if (!element || !element->is_string()) return std::nullopt;
  return element->get<std::string>();
}

StreetViewTilePoint StreetViewTileCoordinates(double longitude, double latitude, int zoom) {
  // Mercator y grows without bound towards the poles, so latitude is held within 85 degrees either
  // way; the lower limit is applied where phi is computed.
  latitude = std::min(latitude, 85.0);
  longitude = std::remainder(longitude, 360.0);  // into [-180, 180]
  const double lambda = longitude * kDegrees;
  const double phi = std::max(latitude, -85.0) * kDegrees;
  constexpr double e = 0.0818191908426;
  const double t = std::tan(std::numbers::pi / 4 + phi / 2) /
                   std::pow(std::tan(std::numbers::pi / 4 + std::asin(e * std::sin(phi)) / 2), e);
  // Each zoom level doubles the coordinates: the divisor is 8 at zoom 20 and 16 at zoom 19.
  // Longitude 0 on the equator at zoom 20 gives about 524288 for both x and y, and y grows
  // southwards.
  const double s = std::pow(2.0, 23 - zoom);
  constexpr double kRadius = 6378137.0;
  constexpr double kHalfEquator = 20037508.342789;
  constexpr double kFactor = 0.20932263203125;
  return {(lambda * kRadius + kHalfEquator) * kFactor / s, (kHalfEquator - std::log(t) * kRadius) * kFactor / s};
}

double StreetViewDistance(double longitude1, double latitude1, double longitude2, double latitude2) {
  const double phi1 = latitude1 * kDegrees;
  const double phi2 = latitude2 * kDegrees;
  const double cosDeltaLambda = std::cos((longitude1 - longitude2) * kDegrees);
  // Great-circle distance in kilometres between the two longitudes at one latitude. It shrinks
  // towards the poles, so the values at both latitudes are averaged; one degree on the equator is
  // about 111.2.
  auto eastWest = [&](double phi) {
    return std::abs(kEarthRadiusKm * std::acos(std::sin(phi) * std::sin(phi) + std::cos(phi) * std::cos(phi) * cosDeltaLambda));
  };
  const double dx = ZeroWhenNaN(0.5 * (eastWest(phi1) + eastWest(phi2)));
  const double dy =
      ZeroWhenNaN(kEarthRadiusKm * std::acos(std::sin(phi1) * std::sin(phi2) + std::cos(phi1) * std::cos(phi2)));
  // Treats the east-west and north-south parts as the legs of a flat right triangle, an
  // approximation suited to near points.
  return std::sqrt(dx * dx + dy * dy);
}

GoogleStreetViewDirection::GoogleStreetViewDirection(const nlohmann::json& record, double currentLongitude,
                                                     double currentLatitude)
    : json(record) {
  const std::optional<double> lng = StreetViewNumber(&record, {2, 0, 3});
  const std::optional<double> lat = StreetViewNumber(&record, {2, 0, 2});
  if (!lng || !lat) {
    // The fields below keep their initial values, so check this flag before using them.
    broken = true;
    return;
  }
  longitude = *lng;
  latitude = *lat;
  altitude = StreetViewNumber(&record, {2, 1, 0});

  const StreetViewTilePoint from = StreetViewTileCoordinates(currentLongitude, currentLatitude, 20);
  const StreetViewTilePoint to = StreetViewTileCoordinates(longitude, latitude, 20);
  // With y growing southwards, adding 90 makes north 0, east 90, south 180 and west 270. The
  // result spans -90 to 270, so north-west is -45.
  pan = static_cast<float>(std::atan2(to.y - from.y, to.x - from.x) / kDegrees + 90.0);

  if (record.size() > 3) title = StreetViewString(&record, {3, 2, 0, 0});
  id = StreetViewString(&record, {0, 1}).value_or("");
  distance = StreetViewDistance(currentLongitude, currentLatitude, longitude, latitude);
}

}  // namespace tavrel
