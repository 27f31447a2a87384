/*
 * Keeps one plane's bytes in memory and uploads them only when drawn, so Swap touches no GL state
 * and pictures replaced before a draw cost no upload.
 */
#include "engine/video/VideoTexture.h"

#include "engine/render/Gl.h"
#include "engine/render/GlTexture.h"

namespace engine {

VideoTexture::~VideoTexture() { gl::DeleteTexture(_gpu); }

void VideoTexture::Swap(std::vector<std::uint8_t>& pixels, int width, int height) {
  _pixels.swap(pixels);
  _width = width;
  _height = height;
  _changed = true;
}

// Dropping the pixels as well makes PrepareForDraw return 0 until the next Swap.
void VideoTexture::Release() {
  gl::DeleteTexture(_gpu);
  _pixels.clear();
  _pixels.shrink_to_fit();
  _width = _height = 0;
}

unsigned VideoTexture::PrepareForDraw(TextureLoader&) {
  if (_pixels.empty() || !GraphicsDevice::available()) return 0;
  const bool fresh = !_gpu.alive();
  if (fresh) _gpu = gl::CreateTexture(GL_TEXTURE_2D);
  if (fresh || _changed) {
    glBindTexture(GL_TEXTURE_2D, _gpu.id);
    // Rows are packed, so a 5-pixel row is 5 bytes; the default alignment of 4 would step 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Storage is allocated anew only for a new texture or size; otherwise it is overwritten in
    // place.
    if (fresh || _gpuWidth != _width || _gpuHeight != _height) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, _width, _height, 0, GL_RED, GL_UNSIGNED_BYTE, _pixels.data());
      _gpuWidth = _width;
      _gpuHeight = _height;
    } else {
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, _width, _height, GL_RED, GL_UNSIGNED_BYTE, _pixels.data());
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    _changed = false;
  }
  ApplySampler(_gpu.id, fresh);
  return _gpu.id;
}

unsigned VideoTexture::glTarget() const { return GL_TEXTURE_2D; }

}  // namespace engine
