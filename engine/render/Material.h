#pragma once
// A shader and the values of its named properties: textures, floats, colours.
// A value may be set under any name; HasProperty tells whether the shader
// reads it. Reading a property that was never set gives the shader's default
// (none for textures, 0 and white when the shader does not declare it).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

class Material : public Object {
 public:
  // Throws std::invalid_argument without a shader.
  explicit Material(Shader* shader);
  // A copy: the same shader, name and property values.
  Material(const Material& source);

  Shader* shader() const { return _shader.get(); }
  // Keeps the property values; throws std::invalid_argument without a shader.
  void SetShader(Shader* shader);
  bool HasProperty(std::string_view name) const;

  void SetTexture(std::string_view name, Texture* texture);
  Texture* GetTexture(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetColor(std::string_view name, const Color& color);
  Color GetColor(std::string_view name) const;

  // "_MainTex" and "_Color".
  Texture* mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(Texture* texture) { SetTexture("_MainTex", texture); }
  Color color() const { return GetColor("_Color"); }
  void SetColor(const Color& color) { SetColor("_Color", color); }

 private:
  template <class T>
  using Values = std::vector<std::pair<std::string, T>>;
  template <class T>
  static void Store(Values<T>& values, std::string_view name, T value);
  template <class T>
  static const T* Lookup(const Values<T>& values, std::string_view name);

  Ref<Shader> _shader;
  Values<Ref<Texture>> _textures;
  Values<float> _floats;
  Values<Color> _colors;
};

}  // namespace engine
