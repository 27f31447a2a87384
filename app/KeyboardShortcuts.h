#pragma once
// The app's keys, on top of what a tour wires itself: the arrow keys turn the
// panorama in view (through its viewpoint, so the viewer's limits hold),
// Escape goes back one view in the view stack (Android's back key reads as
// Escape), F11 switches full screen.
#include "engine/scene/Component.h"

namespace engine {
class Window;
}

namespace promenade {

class KeyboardShortcuts : public engine::Component {
 public:
  static constexpr float kPanSpeed = 90;   // degrees a second
  static constexpr float kTiltSpeed = 60;  // degrees a second

  // The window F11 switches; none: F11 does nothing.
  void SetWindow(engine::Window* window) { _window = window; }

 protected:
  void Update() override;

 private:
  void TurnView();
  void GoBack();

  engine::Window* _window = nullptr;
};

// On an object of its own in the World.
KeyboardShortcuts& AddKeyboardShortcuts(engine::World& world, engine::Window& window);

}  // namespace promenade
