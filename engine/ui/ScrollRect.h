#pragma once
// A scroll view: a content rectangle moved inside a viewport by dragging,
// with inertia after a fling and an elastic (or clamped) stop at the content's
// ends. Its normalized positions say where the view stands: 0 shows the left
// (bottom) end of the content, 1 the right (top) end. The value-changed
// response runs with the normalized position for every change of it, by the
// user, by code, by a tween, by coasting or by a change of layout.
#include "engine/core/Ref.h"
#include "engine/events/Response.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/scene/Component.h"

namespace engine::ui {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<RectTransform> content;
  // The visible area; none: the scroll view's own rectangle.
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;       // seconds to spring back, roughly
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second of coasting
  float scrollSensitivity = 30;  // canvas units a wheel notch
  Response<Vector2> onValueChanged;

  // Content movement in canvas units per second (while dragged and coasting).
  const Vector2& velocity() const { return _velocity; }
  void SetVelocity(const Vector2& velocity) { _velocity = velocity; }
  void StopMovement() { _velocity = Vector2(0); }
  bool isDragging() const { return _dragging; }

  Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void SetNormalizedPosition(const Vector2& position);
  float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
  float verticalNormalizedPosition() const { return NormalizedPosition(1); }
  void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

  RectTransform* viewRect() const;

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  struct Bounds {
    Vector2 min{0, 0}, max{0, 0};
    Vector2 size() const { return max - min; }
  };
  Bounds ViewBounds() const;
  Bounds ContentBounds() const;
  float NormalizedPosition(int axis) const;
  void SetNormalizedPosition(float value, int axis);
  // How far the content must move to stand within the view after moving by delta.
  Vector2 CalculateOffset(const Vector2& delta) const;
  void SetContentAnchoredPosition(Vector2 position);
  void TakeBaseline();
  void NotifyIfChanged();

  Vector2 _velocity{0, 0};
  bool _dragging = false;
  Vector2 _pointerStartLocalCursor{0, 0};
  Vector2 _contentStartPosition{0, 0};
  Vector2 _prevPosition{0, 0};
  Vector2 _reported{0, 0};
  bool _hasReported = false;
};

}  // namespace engine::ui
