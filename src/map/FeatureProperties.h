#pragma once
// The GeoJSON properties of a map feature: primitive members only, each with
// the map JSON reader's type (text, 64-bit integer, 64-bit float, boolean, or
// none for null). Stored with the feature as a JSON object of those values.
#include <map>
#include <string>

#include "engine/geo/JsonItem.h"
#include "engine/reflect/Serializer.h"

namespace promenade {

using FeatureProperties = std::map<std::string, engine::geo::JsonValue>;

}  // namespace promenade

namespace engine::reflect {

template <>
struct Serializer<geo::JsonValue> {
  static void Read(const Json& json, geo::JsonValue& value, ReadContext& context);
  static Json Write(const geo::JsonValue& value, WriteContext& context);
  static std::string Describe() { return "a string, a number, true, false or null"; }
};

}  // namespace engine::reflect
