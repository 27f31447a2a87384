#pragma once
// One problem found in a tour file: where (file, line and column when known,
// JSON path, the scene object it belongs to) and what was expected.
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct Problem {
  std::string file;
  int line = 0;       // 0: unknown
  std::string path;   // a JSON pointer ("/components/0/_value"); empty: the whole document
  std::string message;
  int column = 0;       // 0: unknown; counted in characters from 1
  std::string object{}; // the scene object's path ("Canvas/MapView/TopBar"); empty: not within one
  bool warning = false; // the tour plays, though not as its author probably meant

  // A warning about a whole file.
  static Problem Warning(std::string file, std::string message) {
    Problem problem{std::move(file), 0, "", std::move(message)};
    problem.warning = true;
    return problem;
  }

  // "scenes/main.json:12:7: /objects/0/components/0/_value (Canvas/Title): expected a number, found the string \"x\""
  // (no line or column when unknown, no path for the whole document, "warning: " before a warning's message)
  std::string ToString() const;
  // The same fault at the same place: the column and the object's path only
  // describe that place further.
  bool operator==(const Problem& other) const {
    return file == other.file && line == other.line && path == other.path && message == other.message &&
           warning == other.warning;
  }
};

using Problems = std::vector<Problem>;

inline std::ostream& operator<<(std::ostream& out, const Problem& problem) { return out << problem.ToString(); }

}  // namespace engine
