/*
 * Builds the text of messages: a problem with whatever is known of its place, and a short
 * description of a JSON value found where another was expected.
 */
#include "engine/reflect/Problem.h"

#include "engine/reflect/Json.h"

namespace engine {

std::string Problem::ToString() const {
  std::string text = file.empty() ? "<data>" : file;
  if (line > 0) text += ":" + std::to_string(line);
  if (line > 0 && column > 0) text += ":" + std::to_string(column);
  if (!path.empty()) text += ": " + path;
  // The object opens the place itself when there is no path: file "a.json" with object "Canvas"
  // gives "a.json: (Canvas): ...".
  if (!object.empty()) text += (path.empty() ? ": (" : " (") + object + ")";
  return text + (warning ? ": warning: " : ": ") + message;
}

std::string DescribeJson(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return value.get<bool>() ? "true" : "false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return "the number " + DumpJson(value);
    case Json::value_t::string: {
      std::string text = value.get<std::string>();
      // Cut where a character starts, not inside one.
      if (text.size() > 40) {
        // The limit is in bytes: if a two-byte character fills bytes 39 and 40, cut steps back to
        // 39 and drops it whole.
        std::size_t cut = 40;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        text = text.substr(0, cut) + "...";
      }
      return "the string " + DumpJson(Json(text));
    }
    case Json::value_t::array:
      return "a list";
    case Json::value_t::object:
      return "an object";
    default:
      return "a binary value";
  }
}

}  // namespace engine
