/*
 * Tracks when a set of draggable pictures is complete. Each placement comes in through
 * OnDragImagePlaced, which asks all pictures for their state instead of keeping a count, so a
 * reset needs no bookkeeping here.
 */
#include "src/ui/UIDragAndDropView.h"

#include <algorithm>

#include "engine/reflect/Reflect.h"
#include "engine/ui/Text.h"
#include "src/data/Content.h"
#include "src/data/ContentVariable.h"
#include "src/ui/UIDragImage.h"

namespace promenade {

void UIDragAndDropView::ResetAllDragImages() {
  for (const engine::Ref<UIDragImage>& image : _dragImages)
    if (image) image->Reset();
}

void UIDragAndDropView::OnDragImagePlaced(UIDragImage& dragImage) {
  if (_feedbackText) _feedbackText->SetText(dragImage.Feedback());
  // The picture reporting itself already counts as placed, because it sets its flag before it runs
  // its response.
  if (!AllPlaced()) return;
  _onFinished.Invoke();
  // Unlocked after the finished response, so whatever that response runs directly still finds the
  // game locked.
  if (Content* game = _currentGameVariable->Value().get()) game->locked = false;
}

bool UIDragAndDropView::AllPlaced() const {
  // A picture gone from the scene no longer holds the game back.
  return std::all_of(_dragImages.begin(), _dragImages.end(),
                     [](const engine::Ref<UIDragImage>& image) { return !image || image->IsPlaced(); });
}

}  // namespace promenade

using promenade::UIDragAndDropView;
REFLECT_CLASS(UIDragAndDropView, promenade::UIView)
    .field("_onFinished", &UIDragAndDropView::_onFinished)
    .field("_currentGameVariable", &UIDragAndDropView::_currentGameVariable)
    .field("_feedbackText", &UIDragAndDropView::_feedbackText)
    .field("_dragImages", &UIDragAndDropView::_dragImages)
    .method("ResetAllDragImages", &UIDragAndDropView::ResetAllDragImages)
    .method("OnDragImagePlaced", &UIDragAndDropView::OnDragImagePlaced);
