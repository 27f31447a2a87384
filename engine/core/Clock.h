#pragma once
// The local wall clock, injectable so tests can move time. Only code that the
// behaviour ties to wall-clock time reads it; frame time comes from the World.
#include <chrono>

namespace engine {

class WallClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  virtual ~WallClock() = default;
  virtual TimePoint Now() const { return std::chrono::system_clock::now(); }
};

class ManualClock : public WallClock {
 public:
  explicit ManualClock(TimePoint start = TimePoint{}) : _now(start) {}
  TimePoint Now() const override { return _now; }
  void Advance(std::chrono::duration<double> by) {
    _now += std::chrono::duration_cast<std::chrono::system_clock::duration>(by);
  }

 private:
  TimePoint _now;
};

}  // namespace engine
