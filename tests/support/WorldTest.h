#pragma once
// A fresh World per test, with a log capture and a fixed-step frame driver.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace promenade::testing {

class WorldTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void Step(int frames = 1, float deltaTime = kFrame) {
    for (int i = 0; i < frames; ++i) world.Step(deltaTime);
  }
  // Steps whole frames until at least the given time has passed.
  void StepSeconds(float seconds, float deltaTime = kFrame) {
    int frames = static_cast<int>(seconds / deltaTime + 0.5f);
    Step(frames, deltaTime);
  }

  engine::LogCapture log;
  engine::World world;
};

}  // namespace promenade::testing
