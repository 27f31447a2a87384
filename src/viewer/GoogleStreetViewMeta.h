#pragma once
// The metadata answer of the street-level panorama service about one
// panorama, read lazily: each property is computed on first use and kept.
// The answer is a JSON array, possibly wrapped in a callback call; values sit
// at fixed paths of array indices below its root ([1][0] when asked by
// identifier, [1] when asked by position), and a missing element anywhere on
// a path gives the default.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/viewer/GoogleStreetViewDirection.h"

namespace tavrel {

class GoogleStreetViewMeta {
 public:
  // Neighbours farther than this (km) are never nearest ones.
  static constexpr double nearestDistance = 0.02;
  // Nearest neighbours lie at least this far apart in pan (degrees).
  static constexpr float nearestSeparation = 45;

  GoogleStreetViewMeta(std::string data, bool requestById);

  const std::string& rawData() const { return _data; }
  bool requestById() const { return _requestById; }
  // The answer between its first "[" and its last "]", parsed; null when the
  // answer is empty. std::runtime_error when it is not JSON.
  const nlohmann::json& json();
  const std::string& id();
  // 360 minus the picture's north element; 0 when missing.
  float northPan();
  double longitude();
  double latitude();
  std::optional<double> altitude();
  const std::vector<GoogleStreetViewDirection>& directions();
  // Neighbours within nearestDistance, each at least nearestSeparation in
  // pan from those taken before it.
  const std::vector<GoogleStreetViewDirection>& nearestDirections();

 private:
  const nlohmann::json* root();
  const nlohmann::json* nextItems();
  // How many elements of nextItems to read: the override when present,
  // never more than there are.
  std::size_t linkedCount();

  std::string _data;
  bool _requestById;
  std::optional<nlohmann::json> _json;
  std::optional<std::string> _id;
  std::optional<float> _northPan;
  std::optional<double> _longitude;
  std::optional<double> _latitude;
  std::optional<std::optional<double>> _altitude;
  std::optional<std::vector<GoogleStreetViewDirection>> _directions;
  std::optional<std::vector<GoogleStreetViewDirection>> _nearestDirections;
};

}  // namespace tavrel
