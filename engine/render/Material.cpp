/*
 * Keeps a shader reference and three separate lists of named values, one per value type, which the
 * setters fill through Store and the getters search through Lookup. A float or colour not found
 * there falls back to the default the shader declares, then to a fixed value; a texture falls back
 * to null. Names are not checked against the shader when set, so values survive a change of
 * shader.
 */
#include "engine/render/Material.h"

#include <stdexcept>

namespace engine {

namespace {
// Runs before the shader is stored, so when SetShader throws on null the material still holds its
// old one.
Shader* Required(Shader* shader) {
  if (!shader) throw std::invalid_argument("Material : a material needs a shader");
  return shader;
}
}  // namespace

Material::Material(Shader* shader) : Object(), _shader(Required(shader)) {}

Material::Material(const Material& source)
    : Object(source.name()),
      _shader(source._shader),
      _textures(source._textures),
      _floats(source._floats),
      _colors(source._colors) {}

void Material::SetShader(Shader* shader) { _shader = Required(shader); }

bool Material::HasProperty(std::string_view name) const { return _shader && _shader->HasProperty(name); }

// Searches linearly, then overwrites in place or appends, so a name occurs at most once in a list.
template <class T>
void Material::Store(Values<T>& values, std::string_view name, T value) {
  for (auto& [key, stored] : values)
    if (key == name) {
      stored = std::move(value);
      return;
    }
  values.emplace_back(std::string(name), std::move(value));
}

// The pointer goes into the vector's own storage, and a later Store that appends may invalidate
// it; the getters therefore read through it at once.
template <class T>
const T* Material::Lookup(const Values<T>& values, std::string_view name) {
  for (const auto& [key, stored] : values)
    if (key == name) return &stored;
  return nullptr;
}

void Material::SetTexture(std::string_view name, Texture* texture) { Store(_textures, name, Ref<Texture>(texture)); }

Texture* Material::GetTexture(std::string_view name) const {
  const Ref<Texture>* texture = Lookup(_textures, name);
  return texture ? texture->get() : nullptr;
}

void Material::SetFloat(std::string_view name, float value) { Store(_floats, name, value); }

float Material::GetFloat(std::string_view name) const {
  if (const float* value = Lookup(_floats, name)) return *value;
  const ShaderProperty* property = _shader ? _shader->FindProperty(name) : nullptr;
  return property ? property->defaultFloat : 0.0f;
}

void Material::SetColor(std::string_view name, const Color& color) { Store(_colors, name, color); }

Color Material::GetColor(std::string_view name) const {
  if (const Color* value = Lookup(_colors, name)) return *value;
  const ShaderProperty* property = _shader ? _shader->FindProperty(name) : nullptr;
  return property ? property->defaultColor : Color::white();
}

}  // namespace engine
