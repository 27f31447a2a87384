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

constexpr int kKernelReach = 6;  // taps on each side

std::unique_ptr<RenderTarget> MakeTarget() {
  auto target = std::make_unique<RenderTarget>(1, 1);
  target->SetFilterMode(FilterMode::Bilinear);
  return target;
}

}  // namespace

BackdropBlur::BackdropBlur()
    : _copyShader(std::make_unique<Shader>(ShaderSource{
          "Hidden/BackdropCopy", kTexturedVertexShader, kUnlitTextureFragment, {{"_MainTex", ShaderPropertyType::Texture2D}}, CullMode::Off})),
      _passShader(std::make_unique<Shader>(ShaderSource{"Hidden/BackdropBlurPass",
                                                        kTexturedVertexShader,
                                                        kPassFragment,
                                                        {{"_MainTex", ShaderPropertyType::Texture2D},
                                                         {"_StepX", ShaderPropertyType::Float},
                                                         {"_StepY", ShaderPropertyType::Float}},
                                                        CullMode::Off})),
      _copy(std::make_unique<Material>(_copyShader.get())),
      _pass(std::make_unique<Material>(_passShader.get())),
      _across(MakeTarget()) {
  // A full-viewport square in clip space.
  _quad.SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
  _quad.SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  _quad.SetTriangles({0, 1, 2, 0, 2, 3}, 0);
  for (auto& level : _levels) level = MakeTarget();
}

BackdropBlur::~BackdropBlur() = default;

int BackdropBlur::LevelsFor(float radius) {
  // At 1/2^n of the screen the kernel's reach must cover the radius.
  int levels = 1;
  while (levels < kMaxLevels && radius > kKernelReach * static_cast<float>(1 << levels)) ++levels;
  return levels;
}

void BackdropBlur::Draw(Renderer& renderer, Material& material, Texture& source, RenderTarget& target) {
  target.Bind();
  material.SetMainTexture(&source);
  renderer.DrawMesh(_quad, 0, material, Matrix4(1.0f));
  target.Unbind();
}

Texture& BackdropBlur::Blur(Renderer& renderer, float radius) {
  GLint viewport[4] = {0, 0, 1, 1};
  glGetIntegerv(GL_VIEWPORT, viewport);
  GLint source = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &source);
  const bool scissor = glIsEnabled(GL_SCISSOR_TEST);
  glDisable(GL_SCISSOR_TEST);

  const int levels = LevelsFor(radius);
  int width = std::max(1, viewport[2] / 2), height = std::max(1, viewport[3] / 2);
  RenderTarget& half = *_levels[0];
  half.Resize(width, height);
  half.Bind();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(source));
  glBlitFramebuffer(viewport[0], viewport[1], viewport[0] + viewport[2], viewport[1] + viewport[3], 0, 0, width, height,
                    GL_COLOR_BUFFER_BIT, GL_LINEAR);
  half.Unbind();
  for (int level = 1; level < levels; ++level) {
    width = std::max(1, width / 2);
    height = std::max(1, height / 2);
    _levels[level]->Resize(width, height);
    Draw(renderer, *_copy, *_levels[level - 1], *_levels[level]);
  }

  RenderTarget& blurred = *_levels[levels - 1];
  _across->Resize(width, height);
  // Tap spacing in texels of the reduced picture: sigma (radius / 3) spread over two taps.
  const float spacing = radius / (3.0f * 2.0f * static_cast<float>(1 << levels));
  _pass->SetFloat("_StepX", spacing / static_cast<float>(width));
  _pass->SetFloat("_StepY", 0);
  Draw(renderer, *_pass, blurred, *_across);
  _pass->SetFloat("_StepX", 0);
  _pass->SetFloat("_StepY", spacing / static_cast<float>(height));
  Draw(renderer, *_pass, *_across, blurred);

  if (scissor) glEnable(GL_SCISSOR_TEST);
  return blurred;
}

}  // namespace engine
