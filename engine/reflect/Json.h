#pragma once
// The JSON value type of tour files. Ordered, so that written documents keep
// fields in their declaration order.
#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

// The value as JSON text, `indent` spaces a level (-1: one line). Bytes of
// strings that are not UTF-8 (from a table, a file name, a log line) become
// U+FFFD, so the text is always valid JSON.
std::string DumpJson(const Json& value, int indent = -1);

// "a number 3", "a string \"x\"", "an object": for messages saying what was found.
std::string DescribeJson(const Json& value);

}  // namespace engine
