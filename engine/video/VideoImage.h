#pragma once
// Shows a video player's picture in a UI rectangle, as large as fits in the
// video's proportions (bars on the sides or above and below), so the same
// screen suits a phone held upright or turned. Draws nothing until the player
// has a picture.
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace engine {

class VideoPlayer;

class VideoImage : public ui::Graphic {
 public:
  Ref<VideoPlayer> player;

  void PopulateMesh(ui::UIMesh& mesh, float pixelsPerUnit) const override;
  Texture* mainTexture() const override;

 protected:
  void LateUpdate() override;
};

}  // namespace engine
