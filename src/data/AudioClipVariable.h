#pragma once
// A variable holding an audio clip; set and read by configured responses.
#include "src/data/Media.h"
#include "src/data/Variable.h"

namespace promenade {

class AudioClipVariable : public Variable<engine::Ref<AudioClip>> {
 public:
  AudioClipVariable() = default;
};

}  // namespace promenade
