// The street-level panorama metadata reader on any answer text, read as an
// answer by identifier or by position (the first byte chooses): it either
// says the text is no JSON (std::runtime_error) or reads every value, and
// what it reads keeps its promises: bearings in [-90, 270], distances that
// are numbers, nearest neighbours that are close and spread apart.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "src/viewer/GoogleStreetViewMeta.h"

namespace {
void Check(bool holds) {
  if (!holds) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool byId = data[0] & 1;
  tavrel::GoogleStreetViewMeta meta(std::string(reinterpret_cast<const char*>(data + 1), size - 1), byId);
  try {
    meta.json();
  } catch (const std::runtime_error&) {
    return 0;
  }
  (void)meta.id();
  Check(std::isfinite(meta.northPan()));
  (void)meta.altitude();
  for (const auto& direction : meta.directions()) {
    Check(!direction.broken);
    Check(direction.pan >= -90.0f && direction.pan <= 270.0f);
    Check(!std::isnan(direction.distance) && direction.distance >= 0);
  }
  const auto& nearest = meta.nearestDirections();
  Check(nearest.size() <= meta.directions().size());
  for (std::size_t i = 0; i < nearest.size(); ++i) {
    Check(nearest[i].distance <= tavrel::GoogleStreetViewMeta::nearestDistance);
    for (std::size_t j = 0; j < i; ++j)
      Check(std::abs(nearest[i].pan - nearest[j].pan) >= tavrel::GoogleStreetViewMeta::nearestSeparation);
  }
  return 0;
}
