/*
 * Keeps filter and wrap modes on the CPU until a GL texture can take them. The setters only raise
 * _samplerChanged; ApplySampler sends the modes and lowers it, leaving the texture bound.
 */
#include "engine/render/Texture.h"

#include "engine/render/Gl.h"

namespace engine {

void Texture::SetFilterMode(FilterMode mode) {
  // Or-ing keeps an earlier unsent change pending when the same mode is set again.
  _samplerChanged |= mode != _filterMode;
  _filterMode = mode;
}

void Texture::SetWrapMode(TextureWrapMode mode) {
  _samplerChanged |= mode != _wrapMode;
  _wrapMode = mode;
}

void Texture::ApplySampler(unsigned id, bool force) {
  if (!_samplerChanged && !force) return;
  const GLenum target = glTarget();
  glBindTexture(target, id);
  const GLint filter = _filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  const GLint wrap = _wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(target, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(target, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
  if (target == GL_TEXTURE_CUBE_MAP) glTexParameteri(target, GL_TEXTURE_WRAP_R, wrap);
  _samplerChanged = false;
}

}  // namespace engine
