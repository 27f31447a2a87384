#pragma once
// Colours compared as 8-bit pixels are: within 3 steps on red, green and blue.
#include <gmock/gmock.h>

#include <cmath>

#include "engine/core/Color.h"

namespace promenade::testing {

MATCHER_P(LooksLike, expected, "looks like (" + ::testing::PrintToString(expected.r) + ", " +
                                   ::testing::PrintToString(expected.g) + ", " + ::testing::PrintToString(expected.b) + ")") {
  const float tolerance = 3.0f / 255;
  *result_listener << "is (" << arg.r << ", " << arg.g << ", " << arg.b << ")";
  return std::abs(arg.r - expected.r) <= tolerance && std::abs(arg.g - expected.g) <= tolerance &&
         std::abs(arg.b - expected.b) <= tolerance;
}

}  // namespace promenade::testing
