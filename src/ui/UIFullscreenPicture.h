#pragma once
// A picture full screen, in its proportions, that the visitor zooms with two
// fingers, with a double tap (in, then back out) or the mouse wheel, and moves
// with one finger while zoomed; it never leaves the screen's edges. Responses
// open it with ShowSprite (a content variable's AttachedSprite, or the sprite
// variable the notification view sets for a place) and close it with Close.
// The view sits on a full-screen rectangle (pivot in the middle) and catches
// pointer rays there; the picture is a child image stretched over it.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Access.h"
#include "engine/ui/EventHandlers.h"
#include "src/data/Media.h"
#include "src/ui/UIView.h"

namespace engine::ui {
class Image;
}

namespace promenade {

class UIFullscreenPicture : public UIView,
                            public engine::ui::IPointerClickHandler,
                            public engine::ui::IDragHandler,
                            public engine::ui::IScrollHandler {
 public:
  // Puts the sprite on the picture at zoom 1; none only logs.
  void ShowSprite(Sprite* sprite);

  float zoom() const { return _zoom; }
  // Zooms to `zoom` (clamped to 1 to maxZoom) keeping the picture's point
  // under the screen point where it is.
  void ZoomAbout(engine::Vector2 screenPoint, float zoom);

  void OnPointerClick(engine::ui::PointerEventData& eventData) override;
  void OnDrag(engine::ui::PointerEventData& eventData) override;
  void OnScroll(engine::ui::PointerEventData& eventData) override;

  engine::Ref<engine::ui::Image> _picture;
  float maxZoom = 4;
  float doubleTapZoom = 2.5f;

 protected:
  void Update() override;

 private:
  REFLECTED(UIFullscreenPicture);
  // The screen point in the view's rectangle, from its middle.
  engine::Vector2 LocalPoint(engine::Vector2 screenPoint) const;
  void MoveBy(engine::Vector2 screenFrom, engine::Vector2 screenTo);
  void Apply();

  float _zoom = 1;
  engine::Vector2 _pan{0, 0};
};

}  // namespace promenade
