#pragma once
// The standard input module: routes the mouse (which hovers) or, on a touch
// screen, each finger (which is only over things while it touches) through
// what lies under it, as the engine's Input reports them this frame.
// Per pointer and frame: move (exit and enter along the hierarchy), press
// (down, then the click target and a possible drag are chosen), then either
// drag (begin once past the drag threshold, then drag) or release (up, click
// when released over the pressed object's click handler and not dragged
// away, end drag).
//
// Enter and exit go to each object between the one under the pointer and the
// nearest ancestor it shares with the object under the pointer before, so a
// parent stays entered while the pointer moves among its children. Every
// other event goes to the nearest object, the one hit or an ancestor, with a
// handler for it.
#include <map>

#include "engine/ui/BaseInputModule.h"
#include "engine/ui/PointerEventData.h"

namespace engine::ui {

class StandaloneInputModule : public BaseInputModule {
 public:
  // One pointer's input in one frame.
  struct PointerSample {
    int pointerId = -1;
    Vector2 position{0, 0};
    bool pressed = false;   // went down this frame
    bool released = false;  // went up this frame
    Vector2 scrollDelta{0, 0};
  };

  // Seconds between two presses of one object that count as a double click.
  float multiClickTime = 0.3f;

  void Process() override;
  bool HasPointerInput() const override;
  // Routes one pointer's frame; the mouse is pointer -1, fingers 0 and up.
  void ProcessPointer(const PointerSample& sample);
  // Exits whatever the pointer is over and forgets it (a pointer that goes away).
  void ReleasePointer(int pointerId);
  bool IsPointerOverGameObject(int pointerId) const override;
  const PointerEventData* GetPointerData(int pointerId) const;

 private:
  PointerEventData& PointerData(const PointerSample& sample);
  void ProcessPress(PointerEventData& data);
  void ProcessRelease(PointerEventData& data, bool isTouch);
  void ProcessDrag(PointerEventData& data);
  void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnterTarget);

  std::map<int, PointerEventData> _pointers;
};

}  // namespace engine::ui
