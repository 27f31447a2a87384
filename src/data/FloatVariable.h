#pragma once
// A variable holding a 32-bit float: the panorama blend, the audio playback time.
#include "src/data/Variable.h"

namespace promenade {

class FloatVariable : public Variable<float> {
 public:
  FloatVariable() = default;
};

}  // namespace promenade
