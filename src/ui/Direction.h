#pragma once
// The way a sliding view moves when it is shown.
#include <cstdint>

namespace promenade {

enum class Direction : std::int32_t { UP = 0, DOWN = 1, LEFT = 2, RIGHT = 3 };

}  // namespace promenade
