/*
 * Holds the process-wide record of the GL context in atomics that any thread may read, and runs
 * upload work on contexts borrowed from a lender.
 */
#include "engine/render/GraphicsDevice.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "engine/render/Gl.h"

namespace engine {

namespace {
std::atomic<int> maxTexture{0};
std::atomic<int> sizeLimit{0};
std::atomic<std::uint64_t> currentGeneration{0};
std::atomic<bool> current{false};
std::mutex lenderMutex;
std::shared_ptr<WorkerContexts> lender;
}  // namespace

bool GraphicsDevice::available() { return current.load(); }
int GraphicsDevice::maxTextureSize() {
  const int gpu = maxTexture.load(std::memory_order_relaxed), limit = sizeLimit.load(std::memory_order_relaxed);
  if (limit <= 0) return gpu;
  // A GPU size of 8192 with a limit of 4096 gives 4096; before a context exists the limit stands
  // alone.
  return gpu > 0 ? std::min(gpu, limit) : limit;
}

void GraphicsDevice::SetTextureSizeLimit(int side) { sizeLimit.store(std::max(side, 0), std::memory_order_relaxed); }
int GraphicsDevice::textureSizeLimit() { return sizeLimit.load(std::memory_order_relaxed); }
std::uint64_t GraphicsDevice::generation() { return currentGeneration.load(); }

void GraphicsDevice::ContextCreated() {
  // ContextLost moves the generation on too, so names made before either call stay dead even once
  // a context is current again.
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

void GraphicsDevice::SetWorkerContexts(std::shared_ptr<WorkerContexts> contexts) {
  std::lock_guard lock(lenderMutex);
  lender = std::move(contexts);
}

std::shared_ptr<WorkerContexts> GraphicsDevice::workerContexts() {
  std::lock_guard lock(lenderMutex);
  return lender;
}

bool GraphicsDevice::OnWorkerContext(const std::function<void()>& work) {
  // The local copy keeps the lender alive while work runs, even if another one is set meanwhile.
  std::shared_ptr<WorkerContexts> contexts = workerContexts();
  // Acquire comes last, so every early return leaves no context to give back.
  if (!contexts || !current || !contexts->Acquire()) return false;
  work();
  glFinish();
  contexts->Release();
  return true;
}

}  // namespace engine
