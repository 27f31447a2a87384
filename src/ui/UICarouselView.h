#pragma once
// The images of the current content group as pages of a horizontal scroll
// view, one image with its title a page, snapping to the nearest page once a
// swipe slows down. Fading arrows at the left and right hint that more pages
// lie that way. Scroll positions are the scroll view's horizontal normalized
// position: page k of n lies at k / (n - 1).
//
// The page template needs an image and a text label on its root or below it
// and a layout element on its root; before the first frame the first missing
// one is reported as "<template> prefab must provide an Image component",
// "... a Text component" or "... a LayoutElement component".
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Access.h"
#include "engine/ui/EventHandlers.h"
#include "src/ui/UIView.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class CanvasGroup;
class ScrollRect;
class Text;
}  // namespace engine::ui

namespace promenade {

class Content;
class ContentGroupVariable;

class UICarouselView : public UIView, public engine::ui::IBeginDragHandler, public engine::ui::IEndDragHandler {
 public:
  // Rebuilds the pages from the current group, back at the first page, with
  // the arrow towards the next page shown when there is one.
  void Populate();
  // Glide to the next or the previous page (the arrows' clicks); at an end
  // they stay.
  void NextPage();
  void PreviousPage();
  // The page shown, counting from 0: the one nearest the position, or the one
  // a glide is heading for.
  int CurrentPage() const;
  // The scroll view's value-changed notification (normalized positions).
  void OnScrollRectChanged(engine::Vector2 value);

  void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
  void OnEndDrag(engine::ui::PointerEventData& eventData) override;

  std::int32_t imageAmount() const { return _imgAmount; }
  float imageOffset() const { return _imgOffset; }

  engine::Ref<ContentGroupVariable> _currentContentGroupVariable;
  engine::Ref<engine::GameObject> _imagePrefab;
  engine::Ref<engine::ui::CanvasGroup> _leftArrow;
  engine::Ref<engine::ui::CanvasGroup> _rightArrow;
  // May be empty: the page shown and the number of pages, "2 / 5".
  engine::Ref<engine::ui::Text> _pageCountText;
  float _snapBelowVelocity = 250;  // canvas units per second
  float _snapDuration = 0.5f;      // seconds

 protected:
  void Awake() override;
  void Start() override;

 private:
  REFLECTED(UICarouselView);
  void BuildImage(const Content& imageContent);
  void DestroyAllImages();
  void ShowArrows(float position);
  void ShowPageCount();
  bool ShouldSnap() const;
  void Snap();
  void GlideTo(int page);

  engine::Ref<engine::ui::ScrollRect> _scrollRect;
  std::int32_t _imgAmount = 0;
  float _imgOffset = 0;
  bool _isDragging = false;
  int _targetPage = 0;  // of the last glide or snap
};

}  // namespace promenade
