#pragma once
// A variable holding a string; set and read by configured responses.
#include <string>

#include "src/data/Variable.h"

namespace promenade {

class StringVariable : public Variable<std::string> {
 public:
  StringVariable() = default;
};

}  // namespace promenade
