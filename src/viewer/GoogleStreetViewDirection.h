#pragma once
// One panorama linked from the current one, read from its record in the
// metadata answer: where it is, its bearing and distance from the current
// panorama. A record without a position is broken and not used.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace tavrel {

class GoogleStreetViewDirection {
 public:
  GoogleStreetViewDirection(const nlohmann::json& record, double currentLongitude, double currentLatitude);

  std::string id;
  double longitude = 0;
  double latitude = 0;
  std::optional<double> altitude;
  std::optional<std::string> title;
  // Kilometres from the current panorama.
  double distance = 0;
  // Compass bearing from the current panorama, in [-90, 270): 0 north, 90 east.
  float pan = 0;
  nlohmann::json json;
  bool broken = false;
};

// Tile coordinates (fractional) of a position at a zoom level, on the
// ellipsoidal Mercator projection; y grows southward.
struct StreetViewTilePoint {
  double x = 0;
  double y = 0;
};
StreetViewTilePoint StreetViewTileCoordinates(double longitude, double latitude, int zoom);

// Kilometres between two positions: the east-west distance averaged over
// both latitudes, combined with the north-south one.
double StreetViewDistance(double longitude1, double latitude1, double longitude2, double latitude2);

// The element at a path of array indices, or none when any step is missing.
const nlohmann::json* StreetViewElement(const nlohmann::json* root, std::initializer_list<std::size_t> path);
std::optional<double> StreetViewNumber(const nlohmann::json* root, std::initializer_list<std::size_t> path);
std::optional<std::string> StreetViewString(const nlohmann::json* root, std::initializer_list<std::size_t> path);

}  // namespace tavrel
