/*
 * Limits a loop's frame rate by sleeping until one interval after the previous frame ended.
 */
#include "engine/core/FramePacer.h"

#include <algorithm>
#include <thread>

namespace engine {

// Rates below 1 count as 1, so the interval never exceeds one second.
FramePacer::FramePacer(double framesPerSecond)
    : _interval(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::duration<double>(1.0 / std::max(framesPerSecond, 1.0)))),
      _lastEnd(std::chrono::steady_clock::now()) {}

void FramePacer::EndFrame(bool pace) {
  if (pace) std::this_thread::sleep_until(_lastEnd + _interval);
  // Taken after the sleep and on unpaced frames too, so a late frame is not made up by shorter
  // ones.
  _lastEnd = std::chrono::steady_clock::now();
}

}  // namespace engine
