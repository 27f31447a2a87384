#pragma once
// The UI of one World: the screen size its canvases cover, and the layout
// pass that fits every root canvas to the screen and runs the layout groups
// under it. The pass runs before pointer events are routed and before the
// canvases are drawn; code that needs positions at once can run it itself.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/World.h"

namespace engine::ui {

class Canvas;

class UISystem {
 public:
  explicit UISystem(World& world);
  ~UISystem();
  UISystem(const UISystem&) = delete;
  UISystem& operator=(const UISystem&) = delete;

  static UISystem& Of(World& world);

  const Vector2& screenSize() const { return _screenSize; }
  void SetScreenSize(const Vector2& size) { _screenSize = size; }

  // Active root canvases in drawing order: by sorting order, then in
  // hierarchy order.
  std::vector<Canvas*> RootCanvases() const;
  void UpdateLayout();

 private:
  World& _world;
  Vector2 _screenSize{800, 600};
  World::HookId _renderHook;
};

}  // namespace engine::ui
