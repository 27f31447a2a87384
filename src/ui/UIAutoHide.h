#pragma once
// Hides a view a while after it was shown, as a banner goes away by itself,
// and takes it out of the view stack's list when one is given (every entry:
// a banner shown twice is still gone). Each Show starts the wait afresh.
#include <optional>

#include "engine/core/Ref.h"
#include "engine/events/Signal.h"
#include "engine/scene/Component.h"

namespace promenade {

class UIMain;
class UIView;

class UIAutoHide : public engine::Component {
 public:
  engine::Ref<UIView> _view;
  engine::Ref<UIMain> _main;  // may be empty
  float hideAfter = 5;        // seconds

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool IsListed() const;

  float _shownFor = 0;
  std::optional<engine::CallbackId> _onShow;
};

}  // namespace promenade
