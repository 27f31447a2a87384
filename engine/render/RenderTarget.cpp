/*
 * Draws into a texture through a framebuffer that is built on the first Bind, and again after a
 * change of size or a lost context. Bind saves the current framebuffer and viewport in members and
 * Unbind restores them, so calls come in pairs; a second Bind before Unbind would overwrite what
 * was saved.
 */
#include "engine/render/RenderTarget.h"

#include <algorithm>

#include "engine/render/Gl.h"
#include "engine/render/GlTexture.h"

namespace engine {

RenderTarget::RenderTarget(int width, int height) : _width(std::max(1, width)), _height(std::max(1, height)) {
  SetFilterMode(FilterMode::Point);
}

RenderTarget::~RenderTarget() { Destroy(); }

// Clamping comes before the comparison, so asking a 1 x 1 target for 0 x 0 keeps its content.
void RenderTarget::Resize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (width == _width && height == _height) return;
  Destroy();
  _width = width;
  _height = height;
}

void RenderTarget::Create() {
  _texture = gl::CreateTexture(GL_TEXTURE_2D);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  ApplySampler(_texture.id, true);
  glGenFramebuffers(1, &_framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture.id, 0);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
}

void RenderTarget::Destroy() {
  // The framebuffer name carries no generation, so the texture's state tells whether it still
  // exists; this test must precede deleting the texture.
  if (_texture.alive() && _framebuffer) glDeleteFramebuffers(1, &_framebuffer);
  _framebuffer = 0;
  gl::DeleteTexture(_texture);
}

void RenderTarget::Bind() {
  // Read before Create, which binds the new framebuffer and would otherwise have it saved as the
  // previous one.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &_previousFramebuffer);
  glGetIntegerv(GL_VIEWPORT, _previousViewport);
  if (!_texture.alive()) {
    _framebuffer = 0;  // a lost context took it along
    Create();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
  glViewport(0, 0, _width, _height);
}

void RenderTarget::Unbind() {
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<unsigned>(_previousFramebuffer));
  glViewport(_previousViewport[0], _previousViewport[1], _previousViewport[2], _previousViewport[3]);
}

unsigned RenderTarget::PrepareForDraw(TextureLoader&) {
  if (!_texture.alive()) return 0;
  ApplySampler(_texture.id, false);
  return _texture.id;
}

unsigned RenderTarget::glTarget() const { return GL_TEXTURE_2D; }

}  // namespace engine
