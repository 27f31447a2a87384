#pragma once
// The process's one OpenGL ES context as the rest of the engine sees it:
// whether one is current, its limits, and a generation that changes whenever a
// context is made or lost, so GPU objects of a lost context are never touched.
// The window may also lend worker threads contexts that share the main one's
// objects, so that pictures reach the GPU without stalling the frame.
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

// Lends shared contexts to worker threads; the window provides one.
class WorkerContexts {
 public:
  virtual ~WorkerContexts() = default;
  // Waits for a free shared context and makes it current on the calling
  // thread; false once the lender is closing. The lender waits for every
  // context to come back before it destroys them.
  virtual bool Acquire() = 0;
  virtual void Release() = 0;
};

class GraphicsDevice {
 public:
  static bool available();
  // The largest texture side pictures are given: the GPU's, lowered to the
  // texture size limit when one is set (also without a context); 0 without
  // either. Readable from worker threads, as is generation().
  static int maxTextureSize();
  // Lowers the largest texture side to side pixels, as an older phone's GPU
  // would (4096), for tests and for trying a tour on a small GPU; 0 lifts it.
  // Pictures loaded afterwards follow it.
  static void SetTextureSizeLimit(int side);
  static int textureSizeLimit();
  static std::uint64_t generation();

  // Called by the window that owns the context.
  static void ContextCreated();
  static void ContextLost();
  static void SetWorkerContexts(std::shared_ptr<WorkerContexts> contexts);
  static std::shared_ptr<WorkerContexts> workerContexts();

  // On a worker thread: runs work with a shared context current and waits
  // until the GPU has done it, so the main thread may use what it made.
  // False, and work not run, when no shared context is to be had.
  static bool OnWorkerContext(const std::function<void()>& work);
};

// A GL object name together with the context generation it belongs to. It
// reads as empty once that context is gone.
struct GpuName {
  unsigned id = 0;
  std::uint64_t generation = 0;

  bool alive() const { return id != 0 && GraphicsDevice::available() && generation == GraphicsDevice::generation(); }
};

}  // namespace engine
