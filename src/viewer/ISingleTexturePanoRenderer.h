#pragma once
// What every renderer of a panorama stored as one texture offers: the
// texture, loading it by URL (optionally after a low-resolution preview),
// and conversions between texture points and panorama angles.
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace tavrel::renderers {

class ISingleTexturePanoRenderer {
 public:
  virtual ~ISingleTexturePanoRenderer() = default;

  virtual engine::Texture* texture() const = 0;
  virtual void SetTexture(engine::Texture* texture) = 0;
  virtual void Download(const std::string& url) = 0;
  virtual void Download(const std::string& lowresURL, const std::string& url) = 0;
  // False, with pan and tilt 0, for a texture point that shows nothing.
  virtual bool GetPanTiltByUV(const engine::Vector2& uv, float& pan, float& tilt) const = 0;
  virtual engine::Vector2 GetUV(float pan, float tilt) const = 0;
};

}  // namespace tavrel::renderers
