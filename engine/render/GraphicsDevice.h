#pragma once
// The process's one OpenGL ES context as the rest of the engine sees it:
// whether one is current, its limits, and a generation that changes whenever a
// context is made or lost, so GPU objects of a lost context are never touched.
#include <cstdint>

namespace engine {

class GraphicsDevice {
 public:
  static bool available();
  // The largest texture side the GPU takes; 0 without a context. Readable
  // from worker threads.
  static int maxTextureSize();
  static std::uint64_t generation();

  // Called by the window that owns the context.
  static void ContextCreated();
  static void ContextLost();
};

// A GL object name together with the context generation it belongs to. It
// reads as empty once that context is gone.
struct GpuName {
  unsigned id = 0;
  std::uint64_t generation = 0;

  bool alive() const { return id != 0 && GraphicsDevice::available() && generation == GraphicsDevice::generation(); }
};

}  // namespace engine
