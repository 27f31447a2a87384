#pragma once
// Ready-made packings of the six cube faces into one texture. Each read
// builds a new CubeUV, so a caller may change its copy freely.
#include "src/viewer/CubeUV.h"

namespace tavrel {

class CubeUVPresets {
 public:
  // 4 x 3 cells: top above front; left, front, right, back in the middle row.
  static CubeUV horizontalCrossPreset();
  // 3 x 4 cells: the back face in the bottom cell, stored turned half a turn.
  static CubeUV verticalCrossPreset();
  // 3 x 2 cells, the layout of YouTube's cube maps.
  static CubeUV youtubePreset();
};

}  // namespace tavrel
