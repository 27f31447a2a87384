/*
 * Converts property values between JSON and the variant that holds them. Read picks the variant's
 * type from the kind of JSON value, and Write turns whichever type is held back into JSON.
 */
#include "src/map/FeatureProperties.h"

#include <cstdint>
#include <limits>

namespace engine::reflect {

void Serializer<geo::JsonValue>::Read(const Json& json, geo::JsonValue& value, ReadContext& context) {
  if (json.is_null()) {
    value = std::monostate{};
  } else if (json.is_boolean()) {
    // Unsigned numbers also count as integers, so they are excluded here and range-checked below.
    value = json.get<bool>();
  } else if (json.is_number_integer() && !json.is_number_unsigned()) {
    value = json.get<std::int64_t>();
  } else if (json.is_number_unsigned()) {
    // Beyond the 64-bit integers the reader too gives a float.
    const auto number = json.get<std::uint64_t>();
    // 9223372036854775807 still fits and stays an integer; 9223372036854775808 becomes a float,
    // which may lose digits.
    if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      value = static_cast<std::int64_t>(number);
    } else {
      value = json.get<double>();
    }
  } else if (json.is_number_float()) {
    value = json.get<double>();
  } else if (json.is_string()) {
    value = json.get<std::string>();
  } else {
    // Arrays and objects end here: the mismatch is reported and value is not assigned.
    context.Expected(Describe(), json);
  }
}

Json Serializer<geo::JsonValue>::Write(const geo::JsonValue& value, WriteContext&) {
  return std::visit(
      [](const auto& held) -> Json {
        if constexpr (std::is_same_v<std::decay_t<decltype(held)>, std::monostate>) {
          return nullptr;
        } else {
          return held;
        }
      },
      value);
}

}  // namespace engine::reflect
