/*
 * Draws a VideoPlayer's picture as one UI quad: LateUpdate copies the player's material into the
 * graphic, while texture and size are asked of the player when needed.
 */
#include "engine/video/VideoImage.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/video/VideoPlayer.h"

REFLECT_CLASS(engine::VideoImage, engine::ui::Graphic).field("player", &engine::VideoImage::player);

namespace engine {

// The player's material changes with the clip; the renderer reads it from the graphic.
void VideoImage::LateUpdate() {
  const VideoPlayer* shown = player.get();
  material = Ref<Material>(shown ? shown->material() : nullptr);
}

Texture* VideoImage::mainTexture() const {
  const VideoPlayer* shown = player.get();
  return shown ? shown->texture() : nullptr;
}

void VideoImage::PopulateMesh(ui::UIMesh& mesh, float) const {
  const VideoPlayer* shown = player.get();
  const ui::RectTransform* rect = rectTransform();
  // A player without an open clip reports 0 by 0, which must not reach the division below.
  if (!shown || !rect || shown->width() <= 0 || shown->height() <= 0) return;
  // Cast before dividing: 1920 / 1080 in integers is 1, not 1.78.
  const Rect area = ui::Image::FitAspect(rect->rect(), static_cast<float>(shown->width()) / static_cast<float>(shown->height()));
  if (area.width <= 0 || area.height <= 0) return;
  mesh.AddRect({area.x, area.y}, {area.xMax(), area.yMax()}, {0, 0}, {1, 1});
}

}  // namespace engine
