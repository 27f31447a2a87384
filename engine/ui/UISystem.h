#pragma once
// The UI of one World: the layout pass that fits every root canvas to the
// screen (engine::Screen) and runs the layout groups under it. It runs in
// every frame's Render phase, before pointer events are routed and before the
// canvases are drawn, and at once whenever the screen changes (size, pixel
// ratio, safe area), so nothing of that frame reads the former layout; code
// that needs positions at once can run it itself.
#include <vector>

#include "engine/events/Signal.h"
#include "engine/scene/World.h"

namespace engine {
class Screen;
}

namespace engine::ui {

class Canvas;

class UISystem {
 public:
  explicit UISystem(World& world);
  ~UISystem();
  UISystem(const UISystem&) = delete;
  UISystem& operator=(const UISystem&) = delete;

  static UISystem& Of(World& world);

  // Active root canvases in drawing order: by sorting order, then in
  // hierarchy order.
  std::vector<Canvas*> RootCanvases() const;
  void UpdateLayout();

 private:
  World& _world;
  World::HookId _renderHook;
  Screen& _screen;
  CallbackId _screenChanged;
};

}  // namespace engine::ui
