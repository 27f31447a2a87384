#pragma once
// One finger on the screen in this frame.
#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position{0, 0};       // pixels from the bottom-left
  Vector2 deltaPosition{0, 0};  // movement this frame, pixels
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
