/*
 * Builds a GLSL program on first use and remembers where its uniforms are. The constructor only
 * assigns texture units; Use calls Compile when there is no live program, and Compile fills in the
 * locations that drawing reads. A failure is remembered, so later calls of Use return false at
 * once.
 */
#include "engine/render/Shader.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Gl.h"
#include "engine/render/ShaderLibrary.h"

namespace engine {

namespace {

bool IsTexture(ShaderPropertyType type) {
  return type == ShaderPropertyType::Texture2D || type == ShaderPropertyType::Cubemap;
}

// Compiles one stage; on failure returns 0 and the compiler's log.
GLuint CompileStage(GLenum stage, const std::string& source, std::string& error) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // At least one character, so the buffer is valid even when the driver reports an empty log.
  std::string log(std::max(length, 1), '\0');
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  error = (stage == GL_VERTEX_SHADER ? "vertex stage: " : "fragment stage: ") + std::string(log.c_str());
  glDeleteShader(shader);
  return 0;
}

}  // namespace

Shader::Shader(ShaderSource source) : Object(source.name), _source(std::move(source)) {
  int unit = 0;
  // Units count textures only: Texture2D, Texture2D, Float gives 0, 1, -1.
  for (const auto& property : _source.properties) _units.push_back(IsTexture(property.type) ? unit++ : -1);
  _locations.assign(_source.properties.size(), -1);
}

Shader::~Shader() {
  if (_program.alive()) glDeleteProgram(_program.id);
}

Shader* Shader::Find(std::string_view name) { return ShaderLibrary::Of(World::Current()).Find(name); }

const ShaderProperty* Shader::FindProperty(std::string_view name) const {
  for (const auto& property : _source.properties)
    if (property.name == name) return &property;
  return nullptr;
}

bool Shader::Use() {
  if (_failed) return false;
  if (!_program.alive() && !Compile()) return false;
  glUseProgram(_program.id);
  return true;
}

bool Shader::Compile() {
  std::string error;
  GLuint vertex = CompileStage(GL_VERTEX_SHADER, _source.vertex, error);
  // Skipped when the vertex stage failed, so error keeps the first failure.
  GLuint fragment = vertex ? CompileStage(GL_FRAGMENT_SHADER, _source.fragment, error) : 0;
  GLuint program = 0;
  if (vertex && fragment) {
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
      GLint length = 0;
      glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
      std::string log(std::max(length, 1), '\0');
      glGetProgramInfoLog(program, length, nullptr, log.data());
      error = "link: " + std::string(log.c_str());
      glDeleteProgram(program);
      program = 0;
    }
  }
  // The linked program keeps what it needs, so the stages can go whether or not linking worked.
  if (vertex) glDeleteShader(vertex);
  if (fragment) glDeleteShader(fragment);
  if (!program) {
    _failed = true;
    LogError("Shader : \"" + _source.name + "\" does not compile: " + error);
    return false;
  }
  _program = {program, GraphicsDevice::generation()};
  // glUniform1i acts on the program in use, so this must come before the sampler units are set.
  // They stay with the program and need no setting per draw.
  glUseProgram(program);
  _objectToClip = glGetUniformLocation(program, "_ObjectToClip");
  for (std::size_t i = 0; i < _source.properties.size(); ++i) {
    // A property the program does not use gets -1, which the glUniform calls silently ignore.
    _locations[i] = glGetUniformLocation(program, _source.properties[i].name.c_str());
    if (_units[i] >= 0) glUniform1i(_locations[i], _units[i]);
  }
  return true;
}

}  // namespace engine
