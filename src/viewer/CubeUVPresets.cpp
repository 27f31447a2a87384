#include "src/viewer/CubeUVPresets.h"

namespace tavrel {

namespace {
using Rotation = RotatableRectUV::Rotation;
}  // namespace

// Every rectangle is inset about 0.001 from its cell so that texture filtering
// does not bleed the neighbouring face in.
CubeUV CubeUVPresets::horizontalCrossPreset() {
  return {{0.251f, 0.999f, 0.499f, 0.667f}, {0.251f, 0.665f, 0.499f, 0.334f}, {0.001f, 0.665f, 0.249f, 0.334f},
          {0.751f, 0.665f, 0.999f, 0.334f}, {0.501f, 0.665f, 0.749f, 0.334f}, {0.251f, 0.332f, 0.499f, 0.001f}};
}

CubeUV CubeUVPresets::verticalCrossPreset() {
  return {{0.334f, 0.999f, 0.665f, 0.751f}, {0.334f, 0.749f, 0.665f, 0.501f}, {0.001f, 0.749f, 0.332f, 0.501f},
          {0.665f, 0.001f, 0.334f, 0.249f}, {0.667f, 0.749f, 0.999f, 0.501f}, {0.334f, 0.499f, 0.665f, 0.251f}};
}

CubeUV CubeUVPresets::youtubePreset() {
  return {{0.667f, 0.499f, 0.999f, 0.001f, Rotation::rotation90},
          {0.334f, 0.999f, 0.666f, 0.501f},
          {0.001f, 0.999f, 0.333f, 0.501f},
          {0.334f, 0.499f, 0.666f, 0.001f, Rotation::rotation270},
          {0.667f, 0.999f, 0.999f, 0.501f},
          {0.001f, 0.499f, 0.333f, 0.001f, Rotation::rotation90}};
}

}  // namespace tavrel
