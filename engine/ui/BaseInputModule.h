#pragma once
// The part of the pointer-event system that turns input into pointer events;
// it sits on the event system's object.
#include "engine/scene/Component.h"

namespace engine::ui {

class EventSystem;

class BaseInputModule : public Component {
 public:
  virtual void Process() = 0;
  virtual bool IsPointerOverGameObject(int pointerId) const = 0;
  EventSystem* eventSystem() const;
};

}  // namespace engine::ui
