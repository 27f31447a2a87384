#pragma once
// Distances on the Earth for the engine's own needs (the location service's
// "has moved" test, tools). App code that must reproduce a particular formula
// keeps its own.
#include "engine/geo/GeoPosition.h"

namespace engine::geo {

// Mean Earth radius (IUGG), in metres.
inline constexpr double kEarthRadiusMetres = 6371008.8;

// Great-circle distance in metres on a sphere of kEarthRadiusMetres, by the
// haversine formula: h = sin²(Δφ/2) + cos φ1 · cos φ2 · sin²(Δλ/2),
// d = 2 R asin(√h). It stays accurate for the short distances of a walk (no
// arccos of a value near 1) and is within 0.5 % of the ellipsoid everywhere.
double DistanceMetres(const GeoPosition& a, const GeoPosition& b);

}  // namespace engine::geo
