#pragma once
// The part of the pointer-event system that turns input into pointer events;
// it sits on the event system's object.
#include "engine/scene/Component.h"

namespace engine::ui {

class EventSystem;

class BaseInputModule : public Component {
 public:
  virtual void Process() = 0;
  // Whether this frame's pointers do anything (press, release, move,
  // scroll, a finger down): only then is the layout brought up to date
  // before they are routed. A still pointer is tested against the layout
  // last drawn, which is what the visitor sees.
  virtual bool HasPointerInput() const { return true; }
  virtual bool IsPointerOverGameObject(int pointerId) const = 0;
  EventSystem* eventSystem() const;
};

}  // namespace engine::ui
