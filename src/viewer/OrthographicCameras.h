#pragma once
// The rig for orthographic cameras: the field of view becomes an orthographic
// size (orthographicSizeCurve), and the cameras' field of view is left alone.
// A viewpoint that makes its own orthographic camera adds one for it.
#include "src/viewer/MultiCamera.h"

namespace tavrel::plugins {

class OrthographicCameras : public MultiCamera {
 public:
  engine::AnimationCurve orthographicSizeCurve = engine::AnimationCurve::Linear(5, 0.5f, 60, 5);

  void OnFovChanged(float value) override;

 private:
  REFLECTED(OrthographicCameras);
};

}  // namespace tavrel::plugins
