#include "engine/render/GraphicsDevice.h"

#include <atomic>
#include <mutex>

#include "engine/render/Gl.h"

namespace engine {

namespace {
std::atomic<int> maxTexture{0};
std::atomic<std::uint64_t> currentGeneration{0};
std::atomic<bool> current{false};
// Guards the lender, so a window going away never leaves a worker with a
// context it is destroying.
std::mutex lenderMutex;
WorkerContexts* lender = nullptr;
}  // namespace

bool GraphicsDevice::available() { return current.load(); }
int GraphicsDevice::maxTextureSize() { return maxTexture.load(std::memory_order_relaxed); }
std::uint64_t GraphicsDevice::generation() { return currentGeneration.load(); }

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

void GraphicsDevice::SetWorkerContexts(WorkerContexts* contexts) {
  std::lock_guard lock(lenderMutex);
  lender = contexts;
}

WorkerContexts* GraphicsDevice::workerContexts() {
  std::lock_guard lock(lenderMutex);
  return lender;
}

bool GraphicsDevice::OnWorkerContext(const std::function<void()>& work) {
  WorkerContexts* contexts = nullptr;
  {
    std::lock_guard lock(lenderMutex);
    if (!lender || !current || !lender->Acquire()) return false;
    contexts = lender;  // the window waits for it to come back before it goes
  }
  work();
  glFinish();
  contexts->Release();
  return true;
}

}  // namespace engine
