#pragma once
// The view stack: the views shown through it, in the order they were shown
// (a view shown twice stands in it twice), with show-only-this-view, show,
// hide, toggle and hide-all for responses to call. Views shown or hidden
// directly (UIView::Show, Hide, Toggle) are not entered in the list. Before
// its first frame the stack shows its start view.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/Access.h"
#include "engine/scene/Component.h"

namespace promenade {

class UIView;

class UIMain : public engine::Component {
 public:
  // Each ignores an empty view.
  // Hides every view shown through the stack, then shows this one.
  void ShowUniqueView(UIView* view);
  // Shows the view and appends it, even when it is already in the list.
  void ShowView(UIView* view);
  // Hides the view and removes its first entry, if it has one.
  void HideView(UIView* view);
  // Toggles the view, then appends it when it is now shown, else removes its first entry.
  void ToggleView(UIView* view);
  // Hides every view in the list, in list order (twice for one standing
  // twice), and empties it.
  void HideAllActiveViews();

  const std::vector<engine::Ref<UIView>>& activeViews() const { return _activeViews; }

  engine::Ref<UIView> _startView;

 protected:
  void Start() override;

 private:
  REFLECTED(UIMain);
  void RemoveFirst(const UIView& view);

  std::vector<engine::Ref<UIView>> _activeViews;
};

}  // namespace promenade
