#include "engine/geo/Geodesy.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::geo {

double DistanceMetres(const GeoPosition& a, const GeoPosition& b) {
  constexpr double toRadians = std::numbers::pi / 180.0;
  const double phiA = a.latitude * toRadians;
  const double phiB = b.latitude * toRadians;
  const double halfDeltaPhi = (b.latitude - a.latitude) * toRadians / 2;
  // Longitudes across the date line need no wrapping: 179 and -179 give a half-difference of
  // -179°, whose squared sine equals that of 1°.
  const double halfDeltaLambda = (b.longitude - a.longitude) * toRadians / 2;
  const double h = std::sin(halfDeltaPhi) * std::sin(halfDeltaPhi) +
                   std::cos(phiA) * std::cos(phiB) * std::sin(halfDeltaLambda) * std::sin(halfDeltaLambda);
  // Rounding can lift the root above 1 for nearly opposite points, where asin would give NaN.
  return 2 * kEarthRadiusMetres * std::asin(std::min(1.0, std::sqrt(h)));
}

}  // namespace engine::geo
