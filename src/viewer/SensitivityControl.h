#pragma once
// A control whose input is scaled by per-axis sensitivities.
#include "src/viewer/PanoControl.h"

namespace tavrel::controls {

class SensitivityControl : public PanoControl {
 public:
  enum class Axes { PanTilt = 0, Pan = 1, Tilt = 2 };

  // Which of pan and tilt the free movement changes.
  Axes axes = Axes::PanTilt;
  float sensitivityPan = 100;
  float sensitivityTilt = 100;
  float sensitivityFov = 100;
};

}  // namespace tavrel::controls
