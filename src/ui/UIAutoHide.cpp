/*
 * Adds up frame time while a view is visible and hides the view once the sum reaches hideAfter. A
 * frame that finds the view hidden puts the sum back to 0, and so does the view's before-show
 * signal.
 */
#include "src/ui/UIAutoHide.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/World.h"
#include "src/ui/UIMain.h"
#include "src/ui/UIView.h"

namespace promenade {

void UIAutoHide::Awake() {
  if (!_view) {
    engine::LogError("UIAutoHide : View reference is required");
    return;
  }
  // Covers a Show while the view is still visible: at 4 of 5 seconds, it gets 5 more. The listener
  // captures this, so OnDestroy has to remove it.
  _onShow = _view->_onBeforeShow.AddListener([this] { _shownFor = 0; });
}

void UIAutoHide::OnDestroy() {
  if (_onShow && _view) _view->_onBeforeShow.RemoveListener(*_onShow);
}

void UIAutoHide::Update() {
  if (!_view || !_view->IsVisible()) {
    _shownFor = 0;
    return;
  }
  _shownFor += world().deltaTime();
  if (_shownFor < hideAfter) return;
  _view->Hide();
  if (_main) {
    // Shown twice (two arrivals), it stood twice in the list: gone, it stands in none.
    while (IsListed()) _main->HideView(_view.get());
  }
}

bool UIAutoHide::IsListed() const {
  const auto& listed = _main->activeViews();
  return std::any_of(listed.begin(), listed.end(), [this](const engine::Ref<UIView>& view) { return view == _view; });
}

}  // namespace promenade

using promenade::UIAutoHide;
REFLECT_CLASS(UIAutoHide, engine::Component)
    .field("_view", &UIAutoHide::_view)
    .field("_main", &UIAutoHide::_main)
    .field("hideAfter", &UIAutoHide::hideAfter)
    .required("_view");
