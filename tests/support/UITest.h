#pragma once
// A World with a screen-space overlay canvas of a known screen size, and
// helpers that build UI rectangles under it.
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "tests/support/WorldTest.h"

namespace promenade::testing {

class UITest : public WorldTest {
 protected:
  static constexpr float kScreenWidth = 800;
  static constexpr float kScreenHeight = 600;

  UITest() {
    engine::ui::UISystem::Of(world).SetScreenSize({kScreenWidth, kScreenHeight});
    engine::GameObject& object = world.CreateGameObject("Canvas");
    canvasRect = &object.AddComponent<engine::ui::RectTransform>();
    canvas = &object.AddComponent<engine::ui::Canvas>();
    object.AddComponent<engine::ui::GraphicRaycaster>();
    LayOut();
  }

  // A rectangle of the given size whose centre sits at the point, in canvas
  // units from the canvas's lower-left corner (screen pixels at scale 1).
  engine::ui::RectTransform& Rect(const std::string& name, engine::Vector2 centre, engine::Vector2 size,
                              engine::Transform* parent = nullptr) {
    engine::GameObject& object = world.CreateGameObject(name, parent ? parent : canvasRect);
    auto& rect = object.AddComponent<engine::ui::RectTransform>();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(centre);
    return rect;
  }

  // A rectangle that fills its parent.
  engine::ui::RectTransform& Stretched(const std::string& name, engine::Transform& parent) {
    engine::GameObject& object = world.CreateGameObject(name, &parent);
    auto& rect = object.AddComponent<engine::ui::RectTransform>();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
    return rect;
  }

  void LayOut() { engine::ui::UISystem::Of(world).UpdateLayout(); }

  engine::ui::RectTransform* canvasRect = nullptr;
  engine::ui::Canvas* canvas = nullptr;
};

}  // namespace promenade::testing
