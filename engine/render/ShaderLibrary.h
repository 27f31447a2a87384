#pragma once
// The shaders of one World, by name. It starts with the built-in shaders:
// "Unlit/Texture" (_MainTex), "Tavrel/Cubemap" (_cubemap, sampled by the
// direction from the mesh's origin) and "Promenade/PanoramaBlend" (_MainTex,
// _SecondTex, _Blend: 0 shows the main texture alone, 1 the second alone) and
// "Tavrel/Transitions/ImageBlur" (_Backdrop, _Color, _Radius: a UI image
// shader showing the picture behind it blurred by _Radius screen pixels,
// tinted by the colour; see ShaderSource::backdrop).
#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/Shader.h"
#include "engine/scene/World.h"

namespace engine {

// The vertex stage of every textured shader: position and UV in, UV out.
// Other modules' shaders (the UI's) pair their fragment stage with it.
extern const char* const kTexturedVertexShader;
// The fragment stage of "Unlit/Texture": the texture's colour as it is, for
// shaders that differ from it only in their render state.
extern const char* const kUnlitTextureFragment;

class ShaderLibrary {
 public:
  ShaderLibrary();
  static ShaderLibrary& Of(World& world) { return world.State<ShaderLibrary>(); }

  Shader* Find(std::string_view name) const;
  // Adds a shader; one of the same name is replaced for later lookups.
  Shader& Register(ShaderSource source);

 private:
  std::vector<std::unique_ptr<Shader>> _shaders;
};

}  // namespace engine
