#pragma once
// How hotspot and direction global actions register: owned by the manager on
// their own object, or the shared instance of their kind while active.
#include "engine/core/Ref.h"
#include "engine/scene/World.h"

namespace tavrel::elements {

template <class Actions, class Manager>
struct SharedGlobalActions {
  engine::Ref<Actions> instance;
};

template <class Actions, class Manager>
void RegisterGlobalActions(Actions& actions) {
  if (Manager* manager = actions.template GetComponent<Manager>()) {
    manager->globalActions = &actions;
    actions.hasOwner = true;
    return;
  }
  actions.world().template State<SharedGlobalActions<Actions, Manager>>().instance = &actions;
}

template <class Actions, class Manager>
void UnregisterGlobalActions(Actions& actions) {
  if (!actions.hasOwner) actions.world().template State<SharedGlobalActions<Actions, Manager>>().instance = nullptr;
}

}  // namespace tavrel::elements
