#pragma once
// Blurs what has been drawn so far in the current viewport, for shaders that
// show a frosted copy of the picture behind them (ShaderSource::backdrop).
// One blit shrinks the picture by 2, 4, 8 or 16, as far as a 13-tap kernel
// still reaches the radius; there it is blurred horizontally and then
// vertically (a separable Gaussian, sigma a third of the radius) and shown
// scaled up. Three passes into small targets whatever the radius: the cost
// stays a small part of a full-screen draw, and few target switches stall a
// tiled or software GPU.
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTarget.h"

namespace engine {

class Renderer;

class BackdropBlur {
 public:
  BackdropBlur();
  ~BackdropBlur();
  BackdropBlur(const BackdropBlur&) = delete;
  BackdropBlur& operator=(const BackdropBlur&) = delete;

  // The blurred copy of the viewport; radius in screen pixels. Leaves the
  // framebuffer, viewport and scissor as they were.
  Texture& Blur(Renderer& renderer, float radius);

  // By how much the picture is shrunk for a radius: 2, 4, 8 or 16.
  static int ShrinkFor(float radius);

 private:
  void Pass(Renderer& renderer, Texture& source, RenderTarget& target, float stepX, float stepY);

  std::unique_ptr<Shader> _passShader;
  std::unique_ptr<Material> _pass;
  Mesh _quad;
  std::unique_ptr<RenderTarget> _small, _across;
};

}  // namespace engine
