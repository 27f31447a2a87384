/*
 * Links a response to an event: enabling registers the component, Event::Raise then calls
 * OnEventRaised, and disabling unregisters it.
 */
#include "src/data/EventListener.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/GameObject.h"
#include "src/data/Event.h"

namespace promenade {

// An exception derived from std::exception that leaves the response is logged by Event::Raise,
// which goes on to the next listener.
void EventListener::OnEventRaised() { response.Invoke(); }

void EventListener::OnEnable() {
  if (listenedEvent) {
    listenedEvent->Register(*this);
  } else {
    engine::LogWarning("EventListener:OnEnable : missing target event reference on gameobject : " + gameObject().name());
  }
}

// Unregisters from the event referred to now, so listenedEvent must not change while the component
// is active.
void EventListener::OnDisable() {
  if (listenedEvent) {
    listenedEvent->Unregister(*this);
  } else {
    engine::LogWarning("EventListener:OnDisable : missing target event reference on gameobject : " +
                       gameObject().name());
  }
}

}  // namespace promenade

using promenade::EventListener;
REFLECT_CLASS(EventListener)
    .field("listenedEvent", &EventListener::listenedEvent)
    .field("response", &EventListener::response)
    .method("OnEventRaised", &EventListener::OnEventRaised);
