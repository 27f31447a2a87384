#pragma once
// The Web-Mercator projection of slippy maps (EPSG:3857 on a sphere).
// Positions map to the unit square: x from 0 (180° W) eastwards to 1 (180° E),
// y from 0 (85.05° N) southwards to 1 (85.05° S). At zoom z the square is
// 2^z tiles of kTileSize pixels across; tile coordinates are that square
// scaled by 2^z, and the integer parts name the tile (x from the west, y from
// the north, the XYZ scheme).
#include <glm/vec2.hpp>

#include "engine/geo/GeoPosition.h"

namespace engine::geo::WebMercator {

inline constexpr double kTileSize = 256;
// The latitude where the square ends: atan(sinh(π)), in degrees.
inline constexpr double kMaxLatitude = 85.0511287798066;

// Latitudes beyond ±kMaxLatitude are clamped; longitudes are not wrapped.
glm::dvec2 Project(const GeoPosition& position);
GeoPosition Unproject(const glm::dvec2& unit);

// Pixels across the whole world at a (possibly fractional) zoom.
double WorldSize(double zoom);

glm::dvec2 ToTile(const GeoPosition& position, double zoom);
GeoPosition FromTile(const glm::dvec2& tile, double zoom);

// Longitude brought into [-180, 180).
double WrapLongitude(double longitude);

}  // namespace engine::geo::WebMercator
