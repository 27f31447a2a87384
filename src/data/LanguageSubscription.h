#pragma once
// A refresh subscribed to Localization::OnCurrentLanguageChanged while a
// component is active. The refresh is guarded, so one failing subscriber
// does not keep the others from running.
#include <functional>
#include <string>

#include "engine/events/Signal.h"
#include "engine/scene/Component.h"

namespace promenade {

class LanguageSubscription {
 public:
  void Subscribe(const engine::Component& owner, std::function<void()> refresh);
  void Unsubscribe();

 private:
  engine::Signal<>* _signal = nullptr;
  engine::CallbackId _id = 0;
};

}  // namespace promenade
