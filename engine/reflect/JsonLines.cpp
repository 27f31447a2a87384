#include "engine/reflect/JsonLines.h"

#include <vector>

#include "engine/reflect/Json.h"

namespace engine::reflect {

namespace {

struct Container {
  bool isObject;
  int value;  // the container's own value number
  std::size_t index = 0;
  bool expectingKey = true;
  std::string key;
};

std::size_t EndOfString(std::string_view text, std::size_t open) {
  for (std::size_t i = open + 1; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == '"') {
      return i;
    }
  }
  return text.size();
}

std::string ChildKey(int parent, std::string_view token) {
  std::string key = std::to_string(parent);
  key += '/';
  key += token;
  return key;
}

}  // namespace

std::string EscapePointerToken(std::string_view key) {
  std::string escaped;
  for (char c : key) {
    if (c == '~') {
      escaped += "~0";
    } else if (c == '/') {
      escaped += "~1";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

int JsonLines::AddValue(int parent, std::string_view token, TextPlace place) {
  int value = static_cast<int>(_valuePlaces.size());
  _valuePlaces.push_back(place);
  _children.emplace(ChildKey(parent, token), value);
  return value;
}

JsonLines JsonLines::Index(std::string_view text) {
  JsonLines index;
  std::vector<Container> stack;
  int line = 1;
  // The column is counted up to the byte it was last asked for, so a long
  // line costs its length once, not once per value on it.
  std::size_t counted = 0;
  int column = 1;
  auto columnAt = [&](std::size_t byte) {
    for (; counted < byte; ++counted)
      if ((static_cast<unsigned char>(text[counted]) & 0xC0) != 0x80) ++column;
    return column;
  };
  // A value starts at byte i: remember its place under its parent.
  auto valueStarts = [&](std::size_t i) -> int {
    const TextPlace place{line, columnAt(i)};
    if (stack.empty()) {
      if (index._valuePlaces.empty()) index._valuePlaces.push_back(place);
      return 0;
    }
    Container& top = stack.back();
    return index.AddValue(top.value, top.isObject ? EscapePointerToken(top.key) : std::to_string(top.index), place);
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    switch (c) {
      case '\n':
        ++line;
        counted = i + 1;
        column = 1;
        break;
      case ' ':
      case '\t':
      case '\r':
      case ':':
        break;
      case '"': {
        std::size_t close = EndOfString(text, i);
        if (!stack.empty() && stack.back().isObject && stack.back().expectingKey) {
          Json key = Json::parse(text.substr(i, close - i + 1), nullptr, false);
          stack.back().key = key.is_string() ? key.get<std::string>() : std::string();
          stack.back().expectingKey = false;
        } else {
          valueStarts(i);
        }
        i = close;
        break;
      }
      case '{':
      case '[': {
        int value = valueStarts(i);
        stack.push_back({c == '{', value, 0, true, {}});
        break;
      }
      case '}':
      case ']':
        if (!stack.empty()) stack.pop_back();
        break;
      case ',':
        if (!stack.empty()) {
          if (stack.back().isObject) {
            stack.back().expectingKey = true;
          } else {
            ++stack.back().index;
          }
        }
        break;
      default:  // a number or a literal
        valueStarts(i);
        while (i + 1 < text.size() && std::string_view(",}] \t\r\n").find(text[i + 1]) == std::string_view::npos) ++i;
        break;
    }
  }
  return index;
}

void JsonLines::Add(std::string_view pointer, TextPlace place) {
  if (_valuePlaces.empty()) _valuePlaces.push_back({});
  int value = 0;
  // Ancestors not yet known take their parent's line, so lookups below them
  // fall back as they would without them.
  std::size_t at = 0;
  while (at < pointer.size() && pointer[at] == '/') {
    std::size_t end = pointer.find('/', at + 1);
    if (end == std::string_view::npos) end = pointer.size();
    const std::string_view token = pointer.substr(at + 1, end - at - 1);
    auto child = _children.find(ChildKey(value, token));
    value = child != _children.end() ? child->second : AddValue(value, token, _valuePlaces[static_cast<std::size_t>(value)]);
    at = end;
  }
  _valuePlaces[static_cast<std::size_t>(value)] = place;
}

TextPlace JsonLines::PlaceOf(std::string_view pointer) const {
  if (_valuePlaces.empty()) return {};
  int value = 0;
  // Each token of "/a/b/0" in turn, from the root down, as far as the index knows it.
  std::size_t at = 0;
  while (at < pointer.size() && pointer[at] == '/') {
    std::size_t end = pointer.find('/', at + 1);
    if (end == std::string_view::npos) end = pointer.size();
    auto child = _children.find(ChildKey(value, pointer.substr(at + 1, end - at - 1)));
    if (child == _children.end()) break;
    value = child->second;
    at = end;
  }
  return _valuePlaces[static_cast<std::size_t>(value)];
}

}  // namespace engine::reflect
