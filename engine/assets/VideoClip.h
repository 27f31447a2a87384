#pragma once
// A video file of the tour. Playback comes later; for now the clip is a
// handle that VIDEO contents hold and the video player will open.
#include "engine/assets/Media.h"

namespace engine {

class VideoClip : public Media {
 public:
  VideoClip() = default;

 protected:
  // Nothing is decoded yet: loading only checks that the file is there.
  void OnLoad(const std::filesystem::path& file) override;
};

}  // namespace engine
