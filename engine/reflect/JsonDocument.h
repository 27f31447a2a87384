#pragma once
// A parsed JSON file with the lines of its values.
#include <optional>
#include <string>
#include <string_view>

#include "engine/reflect/Json.h"
#include "engine/reflect/JsonLines.h"
#include "engine/reflect/Problem.h"

namespace engine::reflect {

struct JsonDocument {
  // Deeper nesting is refused: the readers walk documents recursively.
  static constexpr int kMaxDepth = 64;

  Json root;
  JsonLines lines;

  // A syntax error, a number too large for a double, or nesting deeper than
  // kMaxDepth (refused while reading, before it is built) is reported with
  // its line and gives nothing.
  static std::optional<JsonDocument> Parse(std::string_view text, const std::string& file, Problems& problems);
};

}  // namespace engine::reflect
