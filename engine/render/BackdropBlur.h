#pragma once
// Blurs what has been drawn so far in the current viewport, for shaders that
// show a frosted copy of the picture behind them (ShaderSource::backdrop).
// The picture is halved once by a blit and then by draws until the blur's
// reach fits a 13-tap kernel, blurred there horizontally and then vertically
// (a separable Gaussian, sigma a third of the radius), and shown scaled up:
// the cost stays a small part of a full-screen draw whatever the radius.
#include <array>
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

  // How many times the picture is halved for a radius (1 to 4).
  static int LevelsFor(float radius);

 private:
  void Draw(Renderer& renderer, Material& material, Texture& source, RenderTarget& target);

  static constexpr int kMaxLevels = 4;
  std::unique_ptr<Shader> _copyShader, _passShader;
  std::unique_ptr<Material> _copy, _pass;
  Mesh _quad;
  std::array<std::unique_ptr<RenderTarget>, kMaxLevels> _levels;
  std::unique_ptr<RenderTarget> _across;
};

}  // namespace engine
