#include "src/data/Event.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/GameObject.h"
#include "src/data/EventListener.h"

namespace promenade {

namespace {

void RunResponse(EventListener& listener) {
  try {
    listener.OnEventRaised();
  } catch (const std::exception& error) {
    engine::LogException(error, "EventListener.OnEventRaised on \"" + listener.gameObject().name() + "\"");
  }
}

}  // namespace

void Event::Raise() {
  if (debug) engine::Log("Event " + name() + " raised");
  // A response may remove any number of entries; the index is brought back
  // inside the list before each read, so the walk never reads past its end.
  for (std::ptrdiff_t index = static_cast<std::ptrdiff_t>(_listeners.size()) - 1; index >= 0; --index) {
    index = std::min(index, static_cast<std::ptrdiff_t>(_listeners.size()) - 1);
    if (index < 0) break;
    if (EventListener* listener = _listeners[static_cast<std::size_t>(index)].get()) RunResponse(*listener);
  }
}

void Event::Register(EventListener& listener) { _listeners.emplace_back(listener); }

void Event::Unregister(EventListener& listener) {
  auto oldest = std::find(_listeners.begin(), _listeners.end(), &listener);
  if (oldest != _listeners.end()) _listeners.erase(oldest);
}

}  // namespace promenade

using promenade::Event;
REFLECT_CLASS(Event, promenade::DataObject).field("debug", &Event::debug).method("Raise", &Event::Raise);
