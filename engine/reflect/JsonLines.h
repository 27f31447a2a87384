#pragma once
// Where each value of a JSON text starts, by JSON pointer, so problems found
// while reading the parsed value can name their line.
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine::reflect {

// A key as one token of a JSON pointer: '~' becomes "~0", '/' becomes "~1".
std::string EscapePointerToken(std::string_view key);

class JsonLines {
 public:
  JsonLines() = default;
  // Indexes a text that has parsed as JSON. Each value is kept as its
  // parent and its own key or index, never as its whole path, so the index
  // grows with the text's size however deep or long-keyed the text is.
  static JsonLines Index(std::string_view text);

  // The line of the value at the pointer, else of its nearest indexed
  // ancestor; 0 when nothing is known.
  int LineOf(std::string_view pointer) const;
  // Records the line of a value built from another text (an expanded copy
  // keeps the lines of what it was made from).
  void Add(std::string_view pointer, int line);

 private:
  // Adds the value with its line under "<parent's number>/<token>"; gives its number.
  int AddValue(int parent, std::string_view token, int line);

  std::vector<int> _valueLines;                    // by value number, the root's being 0
  std::unordered_map<std::string, int> _children;  // "<parent>/<token>" -> value number
};

}  // namespace engine::reflect
