#pragma once
// Switches scene objects on and off, in list order (switching from one
// panorama to another); empty items are skipped.
#include <vector>

#include "src/interactive/TransitionAction.h"

namespace tavrel::actions {

class SetGameObjectActive : public TransitionAction {
 public:
  struct Item {
    engine::Ref<engine::GameObject> target;
    bool value = false;
  };

  std::vector<Item> items;

  void InvokeAction(elements::InteractiveElement* element) override;

 private:
  REFLECTED(SetGameObjectActive);
};

}  // namespace tavrel::actions
