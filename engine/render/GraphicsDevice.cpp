#include "engine/render/GraphicsDevice.h"

#include <atomic>

#include "engine/render/Gl.h"

namespace engine {

namespace {
std::atomic<int> maxTexture{0};
std::uint64_t currentGeneration = 0;
bool current = false;
}  // namespace

bool GraphicsDevice::available() { return current; }
int GraphicsDevice::maxTextureSize() { return maxTexture.load(std::memory_order_relaxed); }
std::uint64_t GraphicsDevice::generation() { return currentGeneration; }

void GraphicsDevice::ContextCreated() {
  ++currentGeneration;
  current = true;
  GLint size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  maxTexture.store(size, std::memory_order_relaxed);
}

void GraphicsDevice::ContextLost() {
  ++currentGeneration;
  current = false;
  maxTexture.store(0, std::memory_order_relaxed);
}

}  // namespace engine
