#pragma once
// An offscreen picture to draw into: a framebuffer with one RGBA colour
// texture (no depth), which materials then sample like any texture. Between
// Bind and Unbind every draw lands in it, with the viewport covering it; Unbind
// gives back the framebuffer and viewport that were current at Bind.
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Texture.h"

namespace engine {

class RenderTarget : public Texture {
 public:
  // Transparent black; the GL objects are made on the first Bind.
  RenderTarget(int width, int height);
  ~RenderTarget() override;
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  int width() const override { return _width; }
  int height() const override { return _height; }
  // A new size loses the content.
  void Resize(int width, int height);

  void Bind();
  void Unbind();

  unsigned PrepareForDraw(TextureLoader& loader) override;
  unsigned glTarget() const override;

 private:
  void Create();
  void Destroy();

  int _width, _height;
  GpuName _texture;
  unsigned _framebuffer = 0;
  int _previousFramebuffer = 0;
  int _previousViewport[4] = {0, 0, 0, 0};
};

}  // namespace engine
