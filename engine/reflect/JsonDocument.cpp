#include "engine/reflect/JsonDocument.h"

#include <algorithm>

namespace engine::reflect {

namespace {

TextPlace PlaceAt(std::string_view text, std::size_t byte) {
  byte = std::min(byte, text.size());
  TextPlace place{1, 1};
  for (std::size_t i = 0; i < byte; ++i) {
    if (text[i] == '\n') {
      ++place.line;
      place.column = 1;
    } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      ++place.column;
    }
  }
  return place;
}

// Builds the value as the library's own reader does, but stops at the first
// list or object nested too deep, before it is built, and keeps where the
// reading stopped instead of throwing (a number too large for a double
// included, which the plain reader throws without its place).
class BoundedBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
  using Base = nlohmann::detail::json_sax_dom_parser<Json>;

 public:
  explicit BoundedBuilder(Json& root) : Base(root, false) {}

  bool start_object(std::size_t size) { return Enter() && Base::start_object(size); }
  bool end_object() {
    --_depth;
    return Base::end_object();
  }
  bool start_array(std::size_t size) { return Enter() && Base::start_array(size); }
  bool end_array() {
    --_depth;
    return Base::end_array();
  }
  bool parse_error(std::size_t byte, const std::string& token, const nlohmann::detail::exception& error) {
    _errorByte = byte;
    if (error.id == 406) {
      _message = "expected a number that fits a double (up to about 1.8e308), found " + token;
    } else {
      // The library's message names the byte; the line is what authors need.
      _message = error.what();
      if (auto start = _message.find("syntax error"); start != std::string::npos) _message = _message.substr(start);
      _message = "invalid JSON: " + _message;
    }
    return false;
  }

  // Where reading stopped (a byte past it, 0 when unknown) and why.
  std::size_t errorByte() const { return _errorByte; }
  bool tooDeep() const { return _tooDeep; }
  const std::string& message() const { return _message; }

 private:
  bool Enter() {
    if (++_depth <= JsonDocument::kMaxDepth) return true;
    _errorByte = 0;
    _tooDeep = true;
    _message = "expected lists and objects nested at most " + std::to_string(JsonDocument::kMaxDepth) + " deep, found deeper";
    return false;
  }

  int _depth = 0;
  bool _tooDeep = false;
  std::size_t _errorByte = 0;
  std::string _message;
};

// The byte just past the first bracket that opens a list or object nested
// that deep (strings skipped).
std::size_t ByteOpeningDepth(std::string_view text, int depth) {
  int open = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
    } else if (c == '{' || c == '[') {
      if (++open == depth) return i + 1;
    } else if (c == '}' || c == ']') {
      --open;
    }
  }
  return 0;
}

}  // namespace

std::optional<JsonDocument> JsonDocument::Parse(std::string_view text, const std::string& file, Problems& problems) {
  JsonDocument document;
  BoundedBuilder builder(document.root);
  if (!Json::sax_parse(text.begin(), text.end(), &builder)) {
    std::size_t byte = builder.tooDeep() ? ByteOpeningDepth(text, kMaxDepth + 1) : builder.errorByte();
    const TextPlace place = byte > 0 ? PlaceAt(text, byte - 1) : TextPlace{};
    problems.push_back({file, place.line, "", builder.message(), place.column});
    return std::nullopt;
  }
  document.lines = JsonLines::Index(text);
  return document;
}

}  // namespace engine::reflect
