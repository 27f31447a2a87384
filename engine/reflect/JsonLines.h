#pragma once
// Where each value of a JSON text starts, by JSON pointer, so problems found
// while reading the parsed value can name their line.
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace engine::reflect {

// A key as one token of a JSON pointer: '~' becomes "~0", '/' becomes "~1".
std::string EscapePointerToken(std::string_view key);

class JsonLines {
 public:
  JsonLines() = default;
  // Indexes a text that has parsed as JSON.
  static JsonLines Index(std::string_view text);
  // How deeply the indexed text nests lists and objects.
  int depth() const { return _depth; }

  // The line of the value at the pointer, else of its nearest indexed
  // ancestor; 0 when nothing is known.
  int LineOf(std::string_view pointer) const;
  // Records the line of a value built from another text (an expanded copy
  // keeps the lines of what it was made from).
  void Add(std::string pointer, int line) { _lines.emplace(std::move(pointer), line); }

 private:
  std::unordered_map<std::string, int> _lines;
  int _depth = 0;
};

}  // namespace engine::reflect
