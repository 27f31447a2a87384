#include "engine/render/ShaderLibrary.h"

#include <algorithm>

namespace engine {

const char* const kTexturedVertexShader = R"(#version 300 es
layout(location = 0) in vec3 _position;
layout(location = 1) in vec2 _uv;
uniform mat4 _ObjectToClip;
out vec2 uv;
void main() {
  uv = _uv;
  gl_Position = _ObjectToClip * vec4(_position, 1.0);
}
)";

// highp: texture coordinates of 2048-pixel faces need more than half floats.
const char* const kUnlitTextureFragment = R"(#version 300 es
precision highp float;
uniform sampler2D _MainTex;
in vec2 uv;
out vec4 fragColor;
void main() {
  fragColor = texture(_MainTex, uv);
}
)";

namespace {

constexpr const char* kPanoramaBlendFragment = R"(#version 300 es
precision highp float;
uniform sampler2D _MainTex;
uniform sampler2D _SecondTex;
uniform float _Blend;
in vec2 uv;
out vec4 fragColor;
void main() {
  // Without a blend the second picture is not even looked up; at 1 the mix
  // gives the second picture exactly.
  fragColor = texture(_MainTex, uv);
  if (_Blend > 0.0) fragColor = mix(fragColor, texture(_SecondTex, uv), _Blend);
}
)";

constexpr const char* kCubemapVertex = R"(#version 300 es
layout(location = 0) in vec3 _position;
uniform mat4 _ObjectToClip;
out vec3 direction;
void main() {
  direction = _position;
  gl_Position = _ObjectToClip * vec4(_position, 1.0);
}
)";

constexpr const char* kCubemapFragment = R"(#version 300 es
precision highp float;
uniform samplerCube _cubemap;
in vec3 direction;
out vec4 fragColor;
void main() {
  fragColor = texture(_cubemap, direction);
}
)";

// A frosted cover: the blurred copy of what lies behind (the renderer makes
// it, see ShaderSource::backdrop) tinted by the image's colour. Opaque and
// with one lookup a pixel, so that over a panorama it costs less than the
// panorama itself; with no radius the renderer leaves it out.
constexpr const char* kImageBlurVertex = R"(#version 300 es
layout(location = 0) in vec3 _position;
layout(location = 1) in vec2 _uv;
uniform mat4 _ObjectToClip;
out vec3 clip;
void main() {
  gl_Position = _ObjectToClip * vec4(_position, 1.0);
  clip = gl_Position.xyw;
}
)";

constexpr const char* kImageBlurFragment = R"(#version 300 es
precision highp float;
uniform sampler2D _Backdrop;
uniform vec4 _Color;
in vec3 clip;
out vec4 fragColor;
void main() {
  vec2 place = clip.xy / clip.z * 0.5 + 0.5;
  fragColor = vec4(texture(_Backdrop, place).rgb * _Color.rgb, 1.0);
}
)";

// Pictures and text drawn with a tint over what lies behind: the user
// interface's canvases and text meshes in a scene. Each vertex carries its
// graphic's colour (white where a mesh has none), so that graphics in a row
// sharing a texture go in one draw.
constexpr const char* kTintedVertexShader = R"(#version 300 es
layout(location = 0) in vec3 _position;
layout(location = 1) in vec2 _uv;
layout(location = 3) in vec4 _color;
uniform mat4 _ObjectToClip;
out vec2 uv;
out vec4 tint;
void main() {
  uv = _uv;
  tint = _color;
  gl_Position = _ObjectToClip * vec4(_position, 1.0);
}
)";

constexpr const char* kTintedTransparentFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform vec4 _Color;
in vec2 uv;
in vec4 tint;
out vec4 fragColor;
void main() {
  fragColor = texture(_MainTex, uv) * _Color * tint;
}
)";

std::vector<ShaderSource> BuiltIns() {
  using Type = ShaderPropertyType;
  return {
      {"Unlit/Texture", kTexturedVertexShader, kUnlitTextureFragment, {{"_MainTex", Type::Texture2D}}},
      {"Tavrel/Cubemap", kCubemapVertex, kCubemapFragment, {{"_cubemap", Type::Cubemap}}},
      {"Promenade/PanoramaBlend",
       kTexturedVertexShader,
       kPanoramaBlendFragment,
       {{"_MainTex", Type::Texture2D}, {"_SecondTex", Type::Texture2D}, {"_Blend", Type::Float, 0.0f}}},
      {"Tavrel/Transitions/ImageBlur",
       kImageBlurVertex,
       kImageBlurFragment,
       {{"_Backdrop", Type::Texture2D},
        {"_Color", Type::Color},
        {"_Radius", Type::Float, 0.0f}},
       CullMode::Off,
       false,
       ShaderSource::Backdrop{"_Backdrop", "_Radius"}},
      {"UI/Default",
       kTintedVertexShader,
       kTintedTransparentFragment,
       {{"_MainTex", Type::Texture2D}, {"_Color", Type::Color}},
       CullMode::Off,
       true},
  };
}

}  // namespace

ShaderLibrary::ShaderLibrary() {
  for (auto& source : BuiltIns()) Register(std::move(source));
}

Shader* ShaderLibrary::Find(std::string_view name) const {
  // Newest first, so a replacement wins.
  auto found = std::find_if(_shaders.rbegin(), _shaders.rend(), [&](const auto& shader) { return shader->name() == name; });
  return found == _shaders.rend() ? nullptr : found->get();
}

Shader& ShaderLibrary::Register(ShaderSource source) {
  _shaders.push_back(std::make_unique<Shader>(std::move(source)));
  return *_shaders.back();
}

}  // namespace engine
