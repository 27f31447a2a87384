#pragma once
// A pointer that rests at the centre of the screen, for hands-free use: while
// the component is enabled it is routed through the standard input module
// every frame like a mouse that never moves nor presses, so whatever the view
// turns onto is entered, and left again when the view turns away. Switched
// off, it leaves what it was over.
#include "engine/scene/Component.h"

namespace engine::ui {

class GazePointer : public Component {
 public:
  // Beside the mouse (-1) and the fingers (0 and up).
  static constexpr int kPointerId = -2;

 protected:
  void Update() override;
  void OnDisable() override;
};

}  // namespace engine::ui
