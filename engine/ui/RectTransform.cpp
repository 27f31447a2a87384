/*
 * Derives a rectangle and its local position from anchors, pivot, anchored position and size
 * delta, measured against the parent's rectangle. Setters store their values and call ApplyLayout,
 * which recomputes the rectangle, moves the transform and carries on into the children. A move
 * made directly on the transform goes the other way: OnPlacementChanged works the anchored
 * position back from it, and _applying tells the two apart.
 */
#include "engine/ui/RectTransform.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/GameObject.h"

namespace engine::ui {

namespace {
int Index(RectTransform::Axis axis) { return static_cast<int>(axis); }
}  // namespace

// An equal value returns early, which spares laying out the whole subtree. The other stored values
// stay as they are, so changing an anchor moves or resizes the rectangle.
void RectTransform::SetAnchorMin(const Vector2& anchor) {
  if (_anchorMin == anchor) return;
  _anchorMin = anchor;
  ApplyLayout();
}

void RectTransform::SetAnchorMax(const Vector2& anchor) {
  if (_anchorMax == anchor) return;
  _anchorMax = anchor;
  ApplyLayout();
}

void RectTransform::SetPivot(const Vector2& pivot) {
  if (_pivot == pivot) return;
  _pivot = pivot;
  ApplyLayout();
}

void RectTransform::SetAnchoredPosition(const Vector2& position) {
  if (_anchoredPosition == position) return;
  _anchoredPosition = position;
  ApplyLayout();
}

void RectTransform::SetSizeDelta(const Vector2& size) {
  if (_sizeDelta == size) return;
  _sizeDelta = size;
  ApplyLayout();
}

Vector2 RectTransform::offsetMin() const { return _anchoredPosition - _sizeDelta * _pivot; }

Vector2 RectTransform::offsetMax() const { return _anchoredPosition + _sizeDelta * (Vector2(1) - _pivot); }

// Moves one corner and keeps the other. From those values, setting -10 is a change of 20: the size
// delta becomes 80 and the anchored position 30, so offsetMax is still 30 + 40 = 70.
void RectTransform::SetOffsetMin(const Vector2& offset) {
  Vector2 change = offset - offsetMin();
  _sizeDelta -= change;
  _anchoredPosition += change * (Vector2(1) - _pivot);
  ApplyLayout();
}

void RectTransform::SetOffsetMax(const Vector2& offset) {
  Vector2 change = offset - offsetMax();
  _sizeDelta += change;
  _anchoredPosition += change * _pivot;
  ApplyLayout();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int i = Index(axis);
  Vector2 parentSize = parentRect() ? parentRect()->rect().size() : Vector2(0);
  Vector2 sizeDelta = _sizeDelta;
  // The anchors already span part of the parent, and the delta supplies the rest: a parent of 400
  // with anchors at 0.25 and 0.75 spans 200, so a size of 300 needs a delta of 100. Without a
  // parent rectangle the delta is the size.
  sizeDelta[i] = size - parentSize[i] * (_anchorMax[i] - _anchorMin[i]);
  SetSizeDelta(sizeDelta);
}

// Writes the fields directly so that four changes cost one layout; the other axis is untouched.
// From the top, inset 10, size 40 and pivot 0.5 give -10 - 20 = -30; from the left they give 10 +
// 20 = 30.
void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  bool fromEnd = edge == Edge::Top || edge == Edge::Right;
  float anchor = fromEnd ? 1.0f : 0.0f;
  _anchorMin[i] = anchor;
  _anchorMax[i] = anchor;
  _sizeDelta[i] = size;
  _anchoredPosition[i] = fromEnd ? -inset - size * (1 - _pivot[i]) : inset + size * _pivot[i];
  ApplyLayout();
}

// Order: lower left, upper left, upper right, lower right.
std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  const Rect& r = _rect;
  return {Vector3(r.x, r.y, 0), Vector3(r.x, r.yMax(), 0), Vector3(r.xMax(), r.yMax(), 0), Vector3(r.xMax(), r.y, 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  std::array<Vector3, 4> corners = GetLocalCorners();
  Matrix4 toWorld = localToWorldMatrix();
  for (Vector3& corner : corners) corner = Vector3(toWorld * Vector4(corner, 1));
  return corners;
}

RectTransform* RectTransform::parentRect() const { return dynamic_cast<RectTransform*>(parent()); }

// The point, in the parent's space, that anchored positions count from; the pivot picks it between
// the anchors. For a parent from x = -200 and 400 wide, anchors 0.25 and 0.75 with pivot 0 give
// -200 + 100 = -100.
Vector2 RectTransform::AnchorReference() const {
  RectTransform* up = parentRect();
  if (!up) return {0, 0};
  const Rect& area = up->rect();
  return Vector2(area.x, area.y) + area.size() * (_anchorMin + (_anchorMax - _anchorMin) * _pivot);
}

void RectTransform::ApplyLayout() {
  RectTransform* up = parentRect();
  Vector2 parentSize = up ? up->rect().size() : Vector2(0);
  Vector2 size = parentSize * (_anchorMax - _anchorMin) + _sizeDelta;
  // The rectangle is in its own space with the pivot at the origin: size 300 and pivot 0.5 run
  // from -150 to 150.
  Vector2 corner = -_pivot * size;
  _rect = Rect{corner.x, corner.y, size.x, size.y};

  Vector2 placed = AnchorReference() + _anchoredPosition;
  Vector3 local = localPosition();
  if (local.x != placed.x || local.y != placed.y) {
    // Keeps OnPlacementChanged from treating this move as one from outside. Depth is passed
    // through, as the layout decides only x and y.
    _applying = true;
    SetLocalPosition(Vector3(placed, local.z));
    _applying = false;
  }
  // Comes last because the children read the new rectangle. The descent stops at a child that is
  // no RectTransform, and rectangles below it have no parent rectangle to depend on.
  for (const auto& child : gameObject().children())
    if (auto* childRect = dynamic_cast<RectTransform*>(&child->transform())) childRect->ApplyLayout();
}

// The inverse of the placing in ApplyLayout. The rectangle and the children need no update, since
// neither depends on where this one stands.
void RectTransform::OnPlacementChanged() {
  if (_applying) return;
  Vector3 local = localPosition();
  _anchoredPosition = Vector2(local) - AnchorReference();
}

// The stored values are kept and measured against the new parent, so the rectangle can move and
// change size.
void RectTransform::OnParentChanged() { ApplyLayout(); }

}  // namespace engine::ui

REFLECT_CLASS(engine::ui::RectTransform, engine::Transform)
    .property("anchorMin", &engine::ui::RectTransform::anchorMin, &engine::ui::RectTransform::SetAnchorMin)
    .property("anchorMax", &engine::ui::RectTransform::anchorMax, &engine::ui::RectTransform::SetAnchorMax)
    .property("pivot", &engine::ui::RectTransform::pivot, &engine::ui::RectTransform::SetPivot)
    .property("sizeDelta", &engine::ui::RectTransform::sizeDelta, &engine::ui::RectTransform::SetSizeDelta)
    .property("anchoredPosition", &engine::ui::RectTransform::anchoredPosition, &engine::ui::RectTransform::SetAnchoredPosition);
