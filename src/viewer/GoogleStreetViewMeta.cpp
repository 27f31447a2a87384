/*
 * Picks single values out of one panorama's metadata answer. The getters defined here go through
 * root(), and so through json(), follow a fixed index path and keep the outcome in an optional; an
 * engaged optional means the lookup has run, even if the value was missing. Position, altitude and
 * neighbours come from nextItems(), whose element 0 is the current panorama and whose later
 * elements are the linked ones. directions() turns those into objects, and nearestDirections()
 * filters them. json() keeps nothing when it throws, so its next call parses and throws again.
 */
#include "src/viewer/GoogleStreetViewMeta.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace tavrel {

GoogleStreetViewMeta::GoogleStreetViewMeta(std::string data, bool requestById)
    : _data(std::move(data)), _requestById(requestById) {}

const nlohmann::json& GoogleStreetViewMeta::json() {
  if (_json) return *_json;
  const auto first = _data.find('[');
  const auto last = _data.rfind(']');
  if (_data.empty()) {
    _json.emplace(nullptr);
  } else if (first == std::string::npos || last == std::string::npos || last < first) {
    throw std::runtime_error("The panorama metadata is not a JSON array");
  } else {
    // For cb([1,2]) the parser sees just [1,2]. The final false makes bad JSON a discarded value
    // instead of a parser exception.
    nlohmann::json parsed = nlohmann::json::parse(_data.begin() + static_cast<std::ptrdiff_t>(first),
                                                  _data.begin() + static_cast<std::ptrdiff_t>(last + 1), nullptr, false);
    if (parsed.is_discarded()) throw std::runtime_error("The panorama metadata is not valid JSON");
    _json.emplace(std::move(parsed));
  }
  return *_json;
}

const nlohmann::json* GoogleStreetViewMeta::root() {
  return _requestById ? StreetViewElement(&json(), {1, 0}) : StreetViewElement(&json(), {1});
}

const nlohmann::json* GoogleStreetViewMeta::nextItems() {
  const nlohmann::json* items = StreetViewElement(root(), {5, 0, 3, 0});
  return items && items->is_array() ? items : nullptr;
}

const std::string& GoogleStreetViewMeta::id() {
  if (!_id) _id = StreetViewString(root(), {1, 1}).value_or("");
  return *_id;
}

float GoogleStreetViewMeta::northPan() {
  if (!_northPan) {
    const std::optional<double> found = StreetViewNumber(root(), {5, 0, 1, 2, 0});
    // Not wrapped: 90 gives 270, and 0 gives 360, unlike the 0 of a missing element.
    _northPan = found ? 360.0f - static_cast<float>(*found) : 0.0f;
  }
  return *_northPan;
}

double GoogleStreetViewMeta::longitude() {
  if (!_longitude) _longitude = StreetViewNumber(nextItems(), {0, 2, 0, 3}).value_or(0.0);
  return *_longitude;
}

double GoogleStreetViewMeta::latitude() {
  if (!_latitude) _latitude = StreetViewNumber(nextItems(), {0, 2, 0, 2}).value_or(0.0);
  return *_latitude;
}

std::optional<double> GoogleStreetViewMeta::altitude() {
  // The outer optional records that the lookup ran, the inner one whether an altitude was found.
  if (!_altitude) _altitude = StreetViewNumber(nextItems(), {0, 2, 1, 0});
  return *_altitude;
}

std::size_t GoogleStreetViewMeta::linkedCount() {
  // Needs a non-null nextItems(), which directions() checks before calling. The count includes
  // element 0.
  const std::size_t length = nextItems()->size();
  const nlohmann::json* override = StreetViewElement(root(), {5, 0, 8});
  if (!override || override->is_null()) return length;
  const std::optional<double> count = StreetViewNumber(override, {0, 0});
  // An override that is no count, or one beyond the list, reads what is there.
  if (!count || *count < 0 || *count != std::floor(*count)) return length;
  // Compared as doubles before the cast, so a huge count stays in range: with 5 items, 1e30 gives
  // 5 and 3 gives 3.
  return std::min(length, static_cast<std::size_t>(std::min(*count, static_cast<double>(length))));
}

const std::vector<GoogleStreetViewDirection>& GoogleStreetViewMeta::directions() {
  if (_directions) return *_directions;
  _directions.emplace();
  const nlohmann::json* items = nextItems();
  if (!items) return *_directions;
  const std::size_t count = linkedCount();
  const double currentLongitude = longitude();
  const double currentLatitude = latitude();
  // Element 0 is the current panorama, so a count of 3 reads elements 1 and 2, and a count of 0 or
  // 1 reads none.
  for (std::size_t k = 1; k < count; ++k) {
    GoogleStreetViewDirection direction((*items)[k], currentLongitude, currentLatitude);
    if (!direction.broken) _directions->push_back(std::move(direction));
  }
  return *_directions;
}

const std::vector<GoogleStreetViewDirection>& GoogleStreetViewMeta::nearestDirections() {
  if (_nearestDirections) return *_nearestDirections;
  _nearestDirections.emplace();
  // Earlier neighbours win, in list order and not by distance. With pans 0, 30 and 60, 30 is
  // dropped for being near 0, and 60 stays because it is compared with 0 alone.
  for (const GoogleStreetViewDirection& direction : directions()) {
    if (direction.distance > nearestDistance) continue;
    bool tooClose = false;
    for (const GoogleStreetViewDirection& taken : *_nearestDirections)
      if (std::abs(direction.pan - taken.pan) < nearestSeparation) tooClose = true;
    if (!tooClose) _nearestDirections->push_back(direction);
  }
  return *_nearestDirections;
}

}  // namespace tavrel
