#include "src/ui/UIMain.h"

#include <algorithm>
#include <utility>

#include "engine/reflect/Reflect.h"
#include "src/ui/UIView.h"

namespace promenade {

void UIMain::Start() {
  _activeViews.clear();
  ShowUniqueView(_startView.get());
}

void UIMain::ShowUniqueView(UIView* view) {
  if (!view) return;
  HideAllActiveViews();
  ShowView(view);
}

void UIMain::ShowView(UIView* view) {
  if (!view) return;
  view->Show();
  _activeViews.emplace_back(view);
}

void UIMain::HideView(UIView* view) {
  if (!view) return;
  view->Hide();
  RemoveFirst(*view);
}

void UIMain::ToggleView(UIView* view) {
  if (!view) return;
  view->Toggle();
  if (view->IsVisible()) {
    _activeViews.emplace_back(view);
  } else {
    RemoveFirst(*view);
  }
}

void UIMain::HideAllActiveViews() {
  // The walk runs over the list as it was: a response of a view being hidden
  // that goes through the stack again changes the list, not the walk, and
  // what it shows stays listed. Views destroyed meanwhile are passed over.
  std::vector<engine::Ref<UIView>> shown = std::exchange(_activeViews, {});
  for (const engine::Ref<UIView>& view : shown)
    if (view) view->Hide();
}

void UIMain::RemoveFirst(const UIView& view) {
  auto entry = std::find_if(_activeViews.begin(), _activeViews.end(),
                            [&view](const engine::Ref<UIView>& listed) { return listed.get() == &view; });
  if (entry != _activeViews.end()) _activeViews.erase(entry);
}

}  // namespace promenade

using promenade::UIMain;
REFLECT_CLASS(UIMain, engine::Component)
    .field("_startView", &UIMain::_startView)
    .method("ShowUniqueView", &UIMain::ShowUniqueView)
    .method("ShowView", &UIMain::ShowView)
    .method("HideView", &UIMain::HideView)
    .method("ToggleView", &UIMain::ToggleView)
    .method("HideAllActiveViews", &UIMain::HideAllActiveViews);
