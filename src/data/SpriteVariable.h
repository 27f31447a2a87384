#pragma once
// A variable holding a sprite; set and read by configured responses.
#include "src/data/Media.h"
#include "src/data/Variable.h"

namespace promenade {

class SpriteVariable : public Variable<engine::Ref<Sprite>> {
 public:
  SpriteVariable() = default;
};

}  // namespace promenade
