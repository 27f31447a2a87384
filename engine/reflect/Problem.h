#pragma once
// One problem found in a tour file: where (file, line when known, JSON path)
// and what was expected.
#include <ostream>
#include <string>
#include <vector>

namespace engine {

struct Problem {
  std::string file;
  int line = 0;       // 0: unknown
  std::string path;   // a JSON pointer ("/components/0/_value"); empty: the whole document
  std::string message;

  // "scenes/main.json:12: /objects/0/components/0/_value: expected a number, found the string \"x\""
  // (no line when unknown, no path for the whole document)
  std::string ToString() const;
  bool operator==(const Problem&) const = default;
};

using Problems = std::vector<Problem>;

inline std::ostream& operator<<(std::ostream& out, const Problem& problem) { return out << problem.ToString(); }

}  // namespace engine
