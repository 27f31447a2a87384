#pragma once
// A World with a screen-space overlay canvas on an 800 x 600 screen, a
// pointer-event system, helpers that build UI rectangles under the canvas and
// a pointer driven through the engine's input, one frame a step.
#include <string>

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/ui/UISystem.h"
#include "tests/support/WorldTest.h"

namespace promenade::testing {

class UITest : public WorldTest {
 protected:
  static constexpr int kScreenWidth = 800;
  static constexpr int kScreenHeight = 600;

  UITest() {
    engine::Screen::Of(world).SetSize(kScreenWidth, kScreenHeight);
    engine::GameObject& object = world.CreateGameObject("Canvas");
    canvasRect = &object.AddComponent<engine::ui::RectTransform>();
    canvas = &object.AddComponent<engine::ui::Canvas>();
    object.AddComponent<engine::ui::GraphicRaycaster>();
    eventSystem = &engine::ui::EventSystem::EnsureExists(world);
    LayOut();
  }

  // A rectangle of the given size whose centre sits at the point, in canvas
  // units from the parent's lower-left corner (screen pixels at scale 1).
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
  // The same with a plain image on it, which pointer rays can hit.
  engine::ui::Image& Graphic(const std::string& name, engine::Vector2 centre, engine::Vector2 size,
                             engine::Transform* parent = nullptr) {
    return Rect(name, centre, size, parent).gameObject().AddComponent<engine::ui::Image>();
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

  // Each of these is one frame of the mouse pointer.
  void Move(engine::Vector2 to) {
    input().InjectPointerMove(to);
    Step();
  }
  void Press(engine::Vector2 at) {
    input().InjectPointerMove(at);
    input().InjectPointerDown(at);
    Step();
  }
  void Release(engine::Vector2 at) {
    input().InjectPointerMove(at);
    input().InjectPointerUp(at);
    Step();
  }
  void Click(engine::Vector2 at) {
    Move(at);
    Press(at);
    Release(at);
  }
  engine::Input& input() { return engine::Input::Of(world); }

  engine::ui::RectTransform* canvasRect = nullptr;
  engine::ui::Canvas* canvas = nullptr;
  engine::ui::EventSystem* eventSystem = nullptr;
};

}  // namespace promenade::testing
