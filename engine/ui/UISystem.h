#pragma once
// The UI of one World: the layout pass that fits every root canvas to the
// screen (engine::Screen) and runs the layout groups under it. It runs in
// every frame's Layout phase, just before the canvases are drawn, before
// pointer events are routed when the pointers do something, and at once
// whenever the screen changes (size, pixel ratio, safe area), so nothing of
// that frame reads the former layout; code that needs positions at once can
// run it itself.
#include <cstdint>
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
  // Whether the frame being rendered was laid out just before its render
  // hooks began, with nothing run in between.
  bool LaidOutForThisRender() const;

 private:
  World& _world;
  World::HookId _layoutHook;
  std::int64_t _laidOutForFrame = -1;
  Screen& _screen;
  CallbackId _screenChanged;
};

}  // namespace engine::ui
