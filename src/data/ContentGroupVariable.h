#pragma once
// A variable holding the current content group of the content screens.
#include "engine/core/Ref.h"
#include "src/data/ContentGroup.h"
#include "src/data/Variable.h"

namespace promenade {

class ContentGroupVariable : public Variable<engine::Ref<ContentGroup>> {
 public:
  ContentGroupVariable() = default;
};

}  // namespace promenade
