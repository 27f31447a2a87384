#pragma once
// What the pointer-event system knows about one pointer (the mouse, or one
// finger), handed to every pointer handler it calls.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RaycastResult.h"

namespace engine::ui {

class PointerEventData {
 public:
  enum class InputButton { Left, Right, Middle };

  int pointerId = -1;  // -1 is the mouse, fingers count from 0
  InputButton button = InputButton::Left;
  Vector2 position{0, 0};       // screen pixels, origin at the lower left
  Vector2 delta{0, 0};          // since the last frame
  Vector2 pressPosition{0, 0};  // where the press began
  Vector2 scrollDelta{0, 0};
  float clickTime = 0;
  int clickCount = 0;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;

  RaycastResult pointerCurrentRaycast;  // the first hit under the pointer now
  RaycastResult pointerPressRaycast;    // the first hit when the press began
  Ref<GameObject> pointerEnter;         // the object the pointer is over
  Ref<GameObject> pointerPress;         // the object that took the press
  Ref<GameObject> rawPointerPress;      // what was hit at the press, handler or not
  Ref<GameObject> pointerClick;         // the click handler chosen at the press
  Ref<GameObject> lastPress;
  Ref<GameObject> pointerDrag;          // the object being dragged
  std::vector<Ref<GameObject>> hovered;  // every object the pointer is inside

  bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
  // A handler that uses the event tells later handlers it was dealt with.
  void Use() { _used = true; }
  bool used() const { return _used; }
  void Reset() { _used = false; }

 private:
  bool _used = false;
};

}  // namespace engine::ui
