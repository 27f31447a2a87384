/*
 * Moves a content rectangle in response to drags, the wheel, code and its own momentum, and
 * reports the normalized position when it changes. ViewBounds and ContentBounds give both
 * rectangles in the view's local space, and CalculateOffset compares them to find the correction
 * at the ends. The drag handlers place the content directly while _dragging is set; LateUpdate
 * measures the speed during the drag and coasts or springs back once it is over. Moves go through
 * TakeBaseline first and NotifyIfChanged last, so that listeners hear of a real change once.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/reflect/Reflect.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::ui {

namespace {

// A critically damped spring toward the target (a game engine's smooth damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  // Keeps the division below finite when the smooth time is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * deltaTime;
  // Approximates exp(-x) by a polynomial: for x = 1 it gives 1 / 2.715, about 0.368.
  float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // True when the step has passed the target, which then becomes the result and leaves no speed.
  if ((target - current > 0) == (output > target)) {
    output = target;
    velocity = deltaTime > 0 ? (output - target) / deltaTime : 0;
  }
  return output;
}

// Dragging past the end moves the content less and less.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  // The result grows with the stretch but stays below viewSize: 200 past the end of a 110 view
  // shows as (1 - 1/2) * 110 = 55.
  return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

bool IsLeft(const PointerEventData& eventData) { return eventData.button == PointerEventData::InputButton::Left; }

}  // namespace

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* view = viewport.get()) return view;
  return dynamic_cast<RectTransform*>(&transform());
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  RectTransform* view = viewRect();
  if (!view) return {};
  const Rect& area = view->rect();
  return {Vector2(area.x, area.y), Vector2(area.xMax(), area.yMax())};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
  RectTransform* view = viewRect();
  RectTransform* area = content.get();
  if (!view || !area) return {};
  // Starts inside out, so the first corner sets both ends. Using all four corners gives the
  // enclosing box even for rotated or scaled content.
  Bounds bounds{Vector2(std::numeric_limits<float>::max()), Vector2(std::numeric_limits<float>::lowest())};
  Matrix4 toView = view->worldToLocalMatrix();
  for (const Vector3& corner : area->GetWorldCorners()) {
    Vector2 local(toView * Vector4(corner, 1));
    bounds.min = glm::min(bounds.min, local);
    bounds.max = glm::max(bounds.max, local);
  }
  // Content smaller than the view counts as filling it, placed by its pivot.
  Bounds viewBounds = ViewBounds();
  Vector2 size = bounds.size();
  Vector2 centre = (bounds.min + bounds.max) / 2.0f;
  Vector2 excess = viewBounds.size() - size;
  for (int axis = 0; axis < 2; ++axis) {
    if (excess[axis] <= 0) continue;
    // Keeps the pivot's side in place while the box grows: content 60 high in a view of 100 with
    // pivot y 1 has an excess of 40, so the centre drops by 20 and the top edge stays where it
    // was.
    centre[axis] -= excess[axis] * (area->pivot()[axis] - 0.5f);
    size[axis] = viewBounds.size()[axis];
  }
  return {centre - size / 2.0f, centre + size / 2.0f};
}

float ScrollRect::NormalizedPosition(int axis) const {
  if (!content) return 0;
  Bounds contentBounds = ContentBounds(), view = ViewBounds();
  float hidden = contentBounds.size()[axis] - view.size()[axis];
  // Nothing is hidden, so there is no length to divide by and the answer is just one end or the
  // other.
  if (hidden <= 0 || Mathf::Approximately(hidden, 0)) return view.min[axis] > contentBounds.min[axis] ? 1.0f : 0.0f;
  // Content 300 wide in a view of 100 hides 200; if its left edge lies 50 left of the view's, the
  // position is 0.25.
  return (view.min[axis] - contentBounds.min[axis]) / hidden;
}

void ScrollRect::SetNormalizedPosition(const Vector2& position) {
  SetNormalizedPosition(position.x, 0);
  SetNormalizedPosition(position.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
  RectTransform* area = content.get();
  if (!area) return;
  TakeBaseline();
  Bounds contentBounds = ContentBounds(), view = ViewBounds();
  float hidden = contentBounds.size()[axis] - view.size()[axis];
  // The inverse of NormalizedPosition. The value is not clamped, so one outside 0 to 1 puts the
  // content past its end.
  float contentMin = view.min[axis] - value * hidden;
  Vector3 local = area->localPosition();
  // The shift is measured in the view's space but added to a local position, which relies on the
  // content's parent having the same axes and scale as the view.
  float moved = local[axis] + contentMin - contentBounds.min[axis];
  // Tiny differences are ignored, which also leaves any coasting speed untouched.
  if (std::abs(local[axis] - moved) > 0.01f) {
    local[axis] = moved;
    area->SetLocalPosition(local);
    _velocity[axis] = 0;
  }
  NotifyIfChanged();
}

Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
  Vector2 offset(0);
  if (movementType == MovementType::Unrestricted) return offset;
  Bounds contentBounds = ContentBounds(), view = ViewBounds();
  // ContentBounds is never smaller than the view, so an axis can have a gap at one end at most. A
  // left edge 30 inside the view gives -30, which takes the content back to the edge.
  Vector2 min = contentBounds.min + delta, max = contentBounds.max + delta;
  if (horizontal) {
    float minOffset = view.min.x - min.x, maxOffset = view.max.x - max.x;
    if (minOffset < -0.001f) {
      offset.x = minOffset;
    } else if (maxOffset > 0.001f) {
      offset.x = maxOffset;
    }
  }
  if (vertical) {
    float minOffset = view.min.y - min.y, maxOffset = view.max.y - max.y;
    if (maxOffset > 0.001f) {
      offset.y = maxOffset;
    } else if (minOffset < -0.001f) {
      offset.y = minOffset;
    }
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* area = content.get();
  if (!area) return;
  TakeBaseline();
  // An axis that is switched off keeps its current position, whatever the caller worked out for
  // it.
  if (!horizontal) position.x = area->anchoredPosition().x;
  if (!vertical) position.y = area->anchoredPosition().y;
  area->SetAnchoredPosition(position);
  NotifyIfChanged();
}

// The position before the first change counts as reported, so the first
// report is a real change.
void ScrollRect::TakeBaseline() {
  if (_hasReported || !content) return;
  _reported = normalizedPosition();
  _hasReported = true;
}

void ScrollRect::NotifyIfChanged() {
  if (!content) return;
  TakeBaseline();
  Vector2 now = normalizedPosition();
  if (now == _reported) return;
  // Stored before the listeners run, so one that moves the content again is compared with the new
  // position.
  _reported = now;
  onValueChanged.Invoke(now);
}

void ScrollRect::OnEnable() {
  // Starts a new baseline, so changes made while the component was disabled are not reported.
  _hasReported = false;
  TakeBaseline();
  if (content) _prevPosition = content->anchoredPosition();
}

void ScrollRect::LateUpdate() {
  RectTransform* area = content.get();
  if (!area) return;
  TakeBaseline();
  float deltaTime = world().deltaTime();
  Vector2 offset = CalculateOffset(Vector2(0));
  if (!_dragging && deltaTime > 0 && (offset != Vector2(0) || _velocity != Vector2(0))) {
    Vector2 position = area->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      if (movementType == MovementType::Elastic && offset[axis] != 0) {
        float speed = _velocity[axis];
        // The target is the place where the content's end meets the view's. The speed carries over
        // between frames, so a fling past the end runs out and returns smoothly.
        position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, deltaTime);
        _velocity[axis] = std::abs(speed) < 1 ? 0 : speed;
      } else if (inertia) {
        // Raising the rate to the frame time makes the slowdown independent of frame rate: at
        // 0.135, two half-second steps keep about 0.367 each, 0.135 together.
        _velocity[axis] *= std::pow(decelerationRate, deltaTime);
        // Decay alone would only creep towards zero, so slow movement is cut off here.
        if (std::abs(_velocity[axis]) < 1) _velocity[axis] = 0;
        position[axis] += _velocity[axis] * deltaTime;
      } else {
        _velocity[axis] = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      // Coasting into an end stops there.
      Vector2 offset = CalculateOffset(position - area->anchoredPosition());
      // This inner offset belongs to the position about to be set; the outer one belongs to the
      // content as it stood at the start of the frame.
      position += offset;
      for (int axis = 0; axis < 2; ++axis)
        if (offset[axis] != 0) _velocity[axis] = 0;
    }
    SetContentAnchoredPosition(position);
  }
  if (_dragging && inertia && deltaTime > 0) {
    Vector2 fresh = (area->anchoredPosition() - _prevPosition) / deltaTime;
    // Blends in the newest speed by frame time, a fifth of it at 0.02 seconds and all of it from
    // 0.1, so one uneven frame does not decide the fling and holding still lets the speed die
    // down.
    _velocity = glm::mix(_velocity, fresh, Mathf::Clamp01(deltaTime * 10));
  }
  _prevPosition = area->anchoredPosition();
  NotifyIfChanged();  // the layout may have changed the content or the view
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
  // A press catches coasting content even if no drag follows.
  if (IsLeft(eventData)) _velocity = Vector2(0);
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  RectTransform* view = viewRect();
  if (!IsLeft(eventData) || !isActiveAndEnabled() || !view || !content) return;
  auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position);
  if (!local) return;
  _pointerStartLocalCursor = *local;
  _contentStartPosition = content->anchoredPosition();
  _prevPosition = _contentStartPosition;  // the drag's speed counts from here
  _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  RectTransform* view = viewRect();
  if (!_dragging || !IsLeft(eventData) || !isActiveAndEnabled() || !view || !content) return;
  auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position);
  if (!local) return;
  // Measured from the start of the drag rather than the last event, so rounding and end
  // corrections do not add up.
  Vector2 position = _contentStartPosition + (*local - _pointerStartLocalCursor);
  Vector2 offset = CalculateOffset(position - content->anchoredPosition());
  position += offset;
  if (movementType == MovementType::Elastic) {
    Vector2 viewSize = ViewBounds().size();
    // The full correction has just put the content at its end; this lets it back out by the damped
    // amount, as offset points inwards.
    for (int axis = 0; axis < 2; ++axis)
      if (offset[axis] != 0) position[axis] -= RubberDelta(offset[axis], viewSize[axis]);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
  if (IsLeft(eventData)) _dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
  if (!isActiveAndEnabled() || !content) return;
  // Wheel up shows what lies above: the content moves down.
  Vector2 delta(eventData.scrollDelta.x, -eventData.scrollDelta.y);
  if (vertical && !horizontal) {
    // With a single scrolling axis the stronger wheel direction drives it, so a sideways wheel
    // still scrolls a vertical list.
    if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vector2 position = content->anchoredPosition() + delta * scrollSensitivity;
  // Elastic content may pass its end here, and LateUpdate then springs it back.
  if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition());
  SetContentAnchoredPosition(position);
}

}  // namespace engine::ui

REFLECT_ENUM(engine::ui::ScrollRect::MovementType, Unrestricted, Elastic, Clamped);
// The normalized positions are getters because they are worked out from the layout on each read,
// not stored.
REFLECT_CLASS(engine::ui::ScrollRect, engine::Component)
    .field("content", &engine::ui::ScrollRect::content)
    .field("viewport", &engine::ui::ScrollRect::viewport)
    .field("horizontal", &engine::ui::ScrollRect::horizontal)
    .field("vertical", &engine::ui::ScrollRect::vertical)
    .field("movementType", &engine::ui::ScrollRect::movementType)
    .field("elasticity", &engine::ui::ScrollRect::elasticity)
    .field("inertia", &engine::ui::ScrollRect::inertia)
    .field("decelerationRate", &engine::ui::ScrollRect::decelerationRate)
    .field("scrollSensitivity", &engine::ui::ScrollRect::scrollSensitivity)
    .field("onValueChanged", &engine::ui::ScrollRect::onValueChanged)
    .getter("horizontalNormalizedPosition", &engine::ui::ScrollRect::horizontalNormalizedPosition)
    .getter("verticalNormalizedPosition", &engine::ui::ScrollRect::verticalNormalizedPosition)
    .method("SetHorizontalNormalizedPosition", &engine::ui::ScrollRect::SetHorizontalNormalizedPosition)
    .method("SetVerticalNormalizedPosition", &engine::ui::ScrollRect::SetVerticalNormalizedPosition)
    .method("StopMovement", &engine::ui::ScrollRect::StopMovement);
