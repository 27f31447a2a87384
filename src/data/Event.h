#pragma once
// A data asset that keeps a list of listeners and, when raised, runs the
// response of each, the most recently registered first.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/Access.h"
#include "src/data/DataObject.h"

namespace promenade {

class EventListener;

class Event : public DataObject {
 public:
  Event() = default;

  // Runs every registered listener's response, walking the list from its last
  // entry down to its first and reading it afresh at each step, so that a
  // response may unregister listeners (its own or others) or register new ones.
  void Raise();
  // Appends the listener; one registered twice runs twice.
  void Register(EventListener& listener);
  // Removes the oldest registration of the listener, if any.
  void Unregister(EventListener& listener);

  const std::vector<engine::Ref<EventListener>>& listeners() const { return _listeners; }

  bool debug = false;

 private:
  REFLECTED(Event);
  std::vector<engine::Ref<EventListener>> _listeners;  // run time only, in registration order
};

}  // namespace promenade
