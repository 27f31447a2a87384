/*
 * Blurs the picture already drawn in the current viewport by way of a smaller copy. Blur picks a
 * shrink factor with ShrinkFor, blits the bound framebuffer into _small, then runs Pass twice,
 * from _small into _across horizontally and back again vertically. Both passes share one material
 * and one quad and differ only in source, target and step. The result stays in _small, so the
 * returned texture keeps this picture only until the next call to Blur.
 */
#include "engine/render/BackdropBlur.h"

#include <algorithm>

#include "engine/render/Gl.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderLibrary.h"

namespace engine {

namespace {

// A Gaussian of sigma 2 taps, 13 taps wide, weights summing to 1.
constexpr const char* kPassFragment = R"(#version 300 es
precision highp float;
uniform sampler2D _MainTex;
uniform float _StepX;
uniform float _StepY;
in vec2 uv;
out vec4 fragColor;
const float weight[7] = float[7](0.199676, 0.176213, 0.121109, 0.064825, 0.027023, 0.008773, 0.002218);
void main() {
  vec2 step = vec2(_StepX, _StepY);
  vec4 sum = texture(_MainTex, uv) * weight[0];
  for (int i = 1; i < 7; ++i) {
    vec2 offset = step * float(i);
    sum += (texture(_MainTex, uv + offset) + texture(_MainTex, uv - offset)) * weight[i];
  }
  fragColor = sum;
}
)";

// A tap spacing of up to 1.5 texels of the shrunk picture still blurs smoothly.
constexpr float kWidestSpacing = 1.5f;
// Beyond a radius of 144 pixels (6 * 16 * 1.5) the shrink stays at 16 and the taps spread wider
// than kWidestSpacing.
constexpr int kMostShrink = 16;

std::unique_ptr<RenderTarget> MakeTarget() {
  auto target = std::make_unique<RenderTarget>(1, 1);
  target->SetFilterMode(FilterMode::Bilinear);
  return target;
}

// Tap spacing in texels of the shrunk picture: sigma (a third of the radius)
// over two taps.
float Spacing(float radius, int shrink) { return radius / (3.0f * 2.0f * static_cast<float>(shrink)); }

}  // namespace

// _passShader is declared before _pass, so it exists when the material takes the raw pointer and
// is destroyed after it.
BackdropBlur::BackdropBlur()
    : _passShader(std::make_unique<Shader>(ShaderSource{"Hidden/BackdropBlurPass",
                                                        kTexturedVertexShader,
                                                        kPassFragment,
                                                        {{"_MainTex", ShaderPropertyType::Texture2D},
                                                         {"_StepX", ShaderPropertyType::Float},
                                                         {"_StepY", ShaderPropertyType::Float}},
                                                        CullMode::Off})),
      _pass(std::make_unique<Material>(_passShader.get())),
      _small(MakeTarget()),
      _across(MakeTarget()) {
  // A full-viewport square in clip space.
  _quad.SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
  _quad.SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  _quad.SetTriangles({0, 1, 2, 0, 2, 3}, 0);
}

BackdropBlur::~BackdropBlur() = default;

// Radius 30 gives a spacing of 30 / 12 = 2.5 at shrink 2, which is too wide, and 30 / 24 = 1.25 at
// shrink 4, so 4 is returned.
int BackdropBlur::ShrinkFor(float radius) {
  int shrink = 2;
  while (shrink < kMostShrink && Spacing(radius, shrink) > kWidestSpacing) shrink *= 2;
  return shrink;
}

void BackdropBlur::Pass(Renderer& renderer, Texture& source, RenderTarget& target, float stepX, float stepY) {
  target.Bind();
  _pass->SetMainTexture(&source);
  _pass->SetFloat("_StepX", stepX);
  _pass->SetFloat("_StepY", stepY);
  renderer.DrawMesh(_quad, 0, *_pass, Matrix4(1.0f));
  target.Unbind();
}

Texture& BackdropBlur::Blur(Renderer& renderer, float radius) {
  GLint viewport[4] = {0, 0, 1, 1};
  glGetIntegerv(GL_VIEWPORT, viewport);
  GLint source = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &source);
  const bool scissor = glIsEnabled(GL_SCISSOR_TEST);
  // The scissor test would clip both the blit and the passes.
  glDisable(GL_SCISSOR_TEST);

  const int shrink = ShrinkFor(radius);
  // A viewport smaller than the shrink factor would round down to 0, and the steps below divide by
  // these sizes.
  const int width = std::max(1, viewport[2] / shrink), height = std::max(1, viewport[3] / shrink);
  _small->Resize(width, height);
  _across->Resize(width, height);
  _small->Bind();
  // Reading is pointed at the caller's framebuffer after _small is bound, so that the blit copies
  // from there.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(source));
  glBlitFramebuffer(viewport[0], viewport[1], viewport[0] + viewport[2], viewport[1] + viewport[3], 0, 0, width, height,
                    GL_COLOR_BUFFER_BIT, GL_LINEAR);
  _small->Unbind();
  const float spacing = Spacing(radius, shrink);
  // The shader steps in texture coordinates, so the spacing in texels is divided by the size.
  Pass(renderer, *_small, *_across, spacing / static_cast<float>(width), 0);
  Pass(renderer, *_across, *_small, 0, spacing / static_cast<float>(height));

  if (scissor) glEnable(GL_SCISSOR_TEST);
  return *_small;
}

}  // namespace engine
