#include "engine/reflect/JsonLines.h"

#include <algorithm>
#include <vector>

#include "engine/reflect/Json.h"

namespace engine::reflect {

namespace {

struct Container {
  bool isObject;
  std::size_t pathLength;  // of the container's own pointer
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

JsonLines JsonLines::Index(std::string_view text) {
  JsonLines index;
  std::vector<Container> stack;
  std::string path;
  int line = 1;
  // A value starts at the current position: remember its line under its path.
  auto valueStarts = [&]() {
    path.resize(stack.empty() ? 0 : stack.back().pathLength);
    if (!stack.empty()) {
      Container& top = stack.back();
      path += "/" + (top.isObject ? EscapePointerToken(top.key) : std::to_string(top.index));
    }
    index._lines.emplace(path, line);
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    switch (c) {
      case '\n':
        ++line;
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
          valueStarts();
        }
        i = close;
        break;
      }
      case '{':
      case '[':
        valueStarts();
        stack.push_back({c == '{', path.size(), 0, true, {}});
        index._depth = std::max(index._depth, static_cast<int>(stack.size()));
        break;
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
        valueStarts();
        while (i + 1 < text.size() && std::string_view(",}] \t\r\n").find(text[i + 1]) == std::string_view::npos) ++i;
        break;
    }
  }
  return index;
}

int JsonLines::LineOf(std::string_view pointer) const {
  std::string path(pointer);
  while (true) {
    if (auto found = _lines.find(path); found != _lines.end()) return found->second;
    if (path.empty()) return 0;
    path.resize(path.rfind('/'));
  }
}

}  // namespace engine::reflect
