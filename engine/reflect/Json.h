#pragma once
// The JSON value type of tour files. Ordered, so that written documents keep
// fields in their declaration order.
#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

// "a number 3", "a string \"x\"", "an object": for messages saying what was found.
std::string DescribeJson(const Json& value);

}  // namespace engine
