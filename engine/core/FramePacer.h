#pragma once
// Holds a frame loop to the display's pace when asked. A loop that draws as
// fast as it can (no vsync, or a driver that does not wait for it) takes the
// cores that the picture decoders need while a panorama loads: the app paces
// itself then. Real (steady) time, not the injectable wall clock: it sleeps.
#include <chrono>

namespace engine {

class FramePacer {
 public:
  explicit FramePacer(double framesPerSecond);

  // Ends a frame; with pace, first sleeps out what is left of its interval
  // since the last frame ended.
  void EndFrame(bool pace);

 private:
  std::chrono::steady_clock::duration _interval;
  std::chrono::steady_clock::time_point _lastEnd;
};

}  // namespace engine
