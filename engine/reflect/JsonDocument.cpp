#include "engine/reflect/JsonDocument.h"

#include <algorithm>

namespace engine::reflect {

namespace {
int LineAt(std::string_view text, std::size_t byte) {
  byte = std::min(byte, text.size());
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(byte), '\n'));
}
}  // namespace

std::optional<JsonDocument> JsonDocument::Parse(std::string_view text, const std::string& file, Problems& problems) {
  JsonDocument document;
  try {
    document.root = Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& error) {
    // The library's message names the byte; the line is what authors need.
    std::string message = error.what();
    if (auto colon = message.find("syntax error"); colon != std::string::npos) message = message.substr(colon);
    int line = error.byte > 0 ? LineAt(text, error.byte - 1) : 0;
    problems.push_back({file, line, "", "invalid JSON: " + message});
    return std::nullopt;
  }
  document.lines = JsonLines::Index(text);
  if (document.lines.depth() > kMaxDepth) {
    problems.push_back({file, 0, "", "expected lists and objects nested at most " + std::to_string(kMaxDepth) +
                                         " deep, found " + std::to_string(document.lines.depth())});
    return std::nullopt;
  }
  return document;
}

}  // namespace engine::reflect
