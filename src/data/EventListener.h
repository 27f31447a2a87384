#pragma once
// A scene component that is registered with its event exactly while it is
// active, and runs its response when that event is raised.
#include "engine/core/Ref.h"
#include "engine/events/Response.h"
#include "engine/scene/Component.h"

namespace promenade {

class Event;

class EventListener : public engine::Component {
 public:
  void OnEventRaised();

  engine::Ref<Event> listenedEvent;
  engine::Response<> response;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace promenade
