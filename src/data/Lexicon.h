#pragma once
// The tour's word list: one TEXT content per word, whose title is the word.
#include <vector>

#include "engine/core/Ref.h"
#include "src/data/Content.h"
#include "src/data/DataObject.h"

namespace promenade {

class Lexicon : public DataObject {
 public:
  Lexicon() = default;

  const std::vector<engine::Ref<Content>>& Entries() const { return _entries; }

  std::vector<engine::Ref<Content>> _entries;
};

}  // namespace promenade
