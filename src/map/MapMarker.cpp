/*
 * Looks up a property of the linked point feature and converts it to text for a marker's
 * responses. Both public readers go through GetPropertyValue, which picks the ToInteger or ToText
 * visitor by the requested type. GetStringPropertyValue takes the integer route and
 * GetIntPropertyValue the text route, so the names do not tell which conversion applies.
 * Conversion failures are thrown as exceptions and end in GetPropertyValue, which logs them and
 * returns a default.
 */
#include "src/map/MapMarker.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/ParseNumber.h"
#include "engine/reflect/Reflect.h"
#include "src/map/Point.h"

namespace promenade {

namespace {

using engine::geo::JsonValue;

std::int32_t ToInt32(double number) {
  // Halves go to the even neighbour, as the platform's conversion rounds.
  const double rounded = std::nearbyint(number);
  // The range is tested after rounding, so 2147483647.4 still fits and 2147483647.5 does not. The
  // negated form also rejects NaN, for which both comparisons are false.
  if (!(rounded >= std::numeric_limits<std::int32_t>::min() && rounded <= std::numeric_limits<std::int32_t>::max()))
    throw std::overflow_error("Value was either too large or too small for an Int32.");
  return static_cast<std::int32_t>(rounded);
}

std::int32_t ParseInt32(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  // from_chars accepts no plus sign, so one is removed here: " +42 " reads as 42. In "+-5" it
  // stays, which makes the parse fail instead of giving -5.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  std::int32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range) throw std::overflow_error("Value was either too large or too small for an Int32.");
  // The whole text must be used up: "4.5" stops at the point and is a format error, not 4.
  if (error != std::errc() || end != text.data() + text.size() || text.empty())
    throw std::invalid_argument("Input string '" + std::string(text) + "' was not in a correct format.");
  return value;
}

struct ToInteger {
  // A null value is a logged failure on this route, whereas ToText returns none for it without a
  // report.
  std::int32_t operator()(std::monostate) const { throw std::invalid_argument("Null object cannot be converted to an Int32."); }
  std::int32_t operator()(bool value) const { return value ? 1 : 0; }
  // A double is exact up to 2^53, far beyond the 32-bit range, so going through it does not change
  // which values are accepted.
  std::int32_t operator()(std::int64_t value) const { return ToInt32(static_cast<double>(value)); }
  std::int32_t operator()(double value) const { return ToInt32(value); }
  std::int32_t operator()(const std::string& value) const { return ParseInt32(value); }
};

struct ToText {
  std::optional<std::string> operator()(std::monostate) const { return std::nullopt; }
  std::optional<std::string> operator()(bool value) const { return value ? "true" : "false"; }
  std::optional<std::string> operator()(std::int64_t value) const { return std::to_string(value); }
  std::optional<std::string> operator()(double value) const {
    return engine::FormatShortest(value);
  }
  std::optional<std::string> operator()(const std::string& value) const { return value; }
};

}  // namespace

// T is either a 32-bit integer or an optional string, so the default after a failure is 0 or none.
template <class T>
T MapMarker::GetPropertyValue(std::string_view key) const {
  try {
    // Thrown inside the try block so that a missing link is logged and answered with the default,
    // like a missing key.
    if (!pointFeature) throw engine::NullReferenceError("MapMarker : no point feature is linked to " + gameObject().name());
    const FeatureProperties& properties = pointFeature->Properties();
    auto found = properties.find(std::string(key));
    if (found == properties.end())
      throw std::out_of_range("The given key '" + std::string(key) + "' was not present in the dictionary.");
    if constexpr (std::is_same_v<T, std::int32_t>) {
      return std::visit(ToInteger{}, found->second);
    } else {
      return std::visit(ToText{}, found->second);
    }
  } catch (const std::exception& failure) {
    engine::LogException(failure, "MapMarker.GetPropertyValue(\"" + std::string(key) + "\")");
    return T{};
  }
}

// A property of 3.7 gives "4" and true gives "1". A result of "0" may be a real zero or a failure.
std::string MapMarker::GetStringPropertyValue(std::string_view key) const {
  return std::to_string(GetPropertyValue<std::int32_t>(key));
}

// Numbers keep their fraction here, so 3.7 gives "3.7".
std::optional<std::string> MapMarker::GetIntPropertyValue(std::string_view key) const {
  return GetPropertyValue<std::optional<std::string>>(key);
}

}  // namespace promenade

using promenade::MapMarker;
REFLECT_CLASS(MapMarker, engine::Component)
    .field("pointFeature", &MapMarker::pointFeature)
    .field("onAwake", &MapMarker::onAwake)
    .field("onDestroy", &MapMarker::onDestroy);
