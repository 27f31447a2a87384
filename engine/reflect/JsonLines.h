#pragma once
// Where each value of a JSON text starts, by JSON pointer, so problems found
// while reading the parsed value can name their line and column.
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine::reflect {

// A key as one token of a JSON pointer: '~' becomes "~0", '/' becomes "~1".
std::string EscapePointerToken(std::string_view key);

// A line and a column (in characters), both from 1; 0 when unknown.
struct TextPlace {
  int line = 0;
  int column = 0;
  bool operator==(const TextPlace&) const = default;
};

class JsonLines {
 public:
  JsonLines() = default;
  // Indexes a text that has parsed as JSON. Each value is kept as its
  // parent and its own key or index, never as its whole path, so the index
  // grows with the text's size however deep or long-keyed the text is.
  static JsonLines Index(std::string_view text);

  // Where the value at the pointer starts, else its nearest indexed
  // ancestor; {0, 0} when nothing is known.
  TextPlace PlaceOf(std::string_view pointer) const;
  int LineOf(std::string_view pointer) const { return PlaceOf(pointer).line; }
  // Records the place of a value built from another text (an expanded copy
  // keeps the places of what it was made from).
  void Add(std::string_view pointer, TextPlace place);

 private:
  // Adds the value with its place under "<parent's number>/<token>"; gives its number.
  int AddValue(int parent, std::string_view token, TextPlace place);

  std::vector<TextPlace> _valuePlaces;             // by value number, the root's being 0
  std::unordered_map<std::string, int> _children;  // "<parent>/<token>" -> value number
};

}  // namespace engine::reflect
