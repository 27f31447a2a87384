#pragma once
// A place on the Earth in degrees, longitude first as GeoJSON orders it.
// App code hands positions to the map as 2-component float vectors
// (x longitude, y latitude); the map keeps them in double precision.
#include "engine/core/Math.h"

namespace engine::geo {

struct GeoPosition {
  double longitude = 0;
  double latitude = 0;
  // How far off the position may be, in metres; 0 when the source does not say.
  float accuracy = 0;

  static GeoPosition FromVector(const Vector2& lonLat) { return {lonLat.x, lonLat.y}; }
  Vector2 ToVector() const { return {static_cast<float>(longitude), static_cast<float>(latitude)}; }
  bool operator==(const GeoPosition&) const = default;
};

}  // namespace engine::geo
