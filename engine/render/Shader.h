#pragma once
// A GLSL ES 3.00 program found by name, with the properties a material may
// set on it. Vertex inputs: location 0 _position (vec3), 1 _uv (vec2),
// 2 _normal (vec3), 3 _color (vec4); uniform _ObjectToClip (mat4) takes the object's
// model-view-projection matrix. Texture properties are samplers (sampler2D or
// samplerCube), float properties floats, colour properties vec4s.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/render/GraphicsDevice.h"

namespace engine {

class World;

enum class ShaderPropertyType { Texture2D, Cubemap, Float, Color };
enum class CullMode { Back, Off };

struct ShaderProperty {
  std::string name;
  ShaderPropertyType type;
  float defaultFloat = 0;
  Color defaultColor = Color::white();
};

struct ShaderSource {
  std::string name;
  std::string vertex;
  std::string fragment;
  std::vector<ShaderProperty> properties;
  CullMode cull = CullMode::Back;
  bool blend = false;  // alpha blending, without depth writes
  // For a shader that shows a blurred copy of what was drawn before it (a
  // frosted cover): before each draw the renderer blurs the picture so far in
  // the viewport by the float property `radius` (screen pixels) and hands it
  // over as the texture property `texture`, which the shader samples at the
  // fragment's place in the viewport. With a radius of 0 the draw is left out.
  struct Backdrop {
    std::string texture;
    std::string radius;
  };
  std::optional<Backdrop> backdrop = std::nullopt;
};

class Shader : public Object {
 public:
  explicit Shader(ShaderSource source);
  ~Shader() override;

  // The shader registered under name in the current World; none when no shader
  // has that name.
  static Shader* Find(std::string_view name);

  const std::vector<ShaderProperty>& properties() const { return _source.properties; }
  const ShaderProperty* FindProperty(std::string_view name) const;
  bool HasProperty(std::string_view name) const { return FindProperty(name) != nullptr; }
  CullMode cull() const { return _source.cull; }
  bool blend() const { return _source.blend; }
  const std::optional<ShaderSource::Backdrop>& backdrop() const { return _source.backdrop; }

  // For the renderer: makes the program current, compiling it on first use.
  // A program that does not compile is reported once and never drawn.
  bool Use();
  int objectToClipLocation() const { return _objectToClip; }
  // Uniform location of property i; texture properties use unit textureUnit(i).
  int location(std::size_t property) const { return _locations[property]; }
  int textureUnit(std::size_t property) const { return _units[property]; }

 private:
  bool Compile();

  ShaderSource _source;
  GpuName _program;
  bool _failed = false;
  int _objectToClip = -1;
  std::vector<int> _locations;
  std::vector<int> _units;
};

}  // namespace engine
