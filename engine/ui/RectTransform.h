#pragma once
// A UI rectangle. It sits inside its parent's rectangle by anchors (fractions
// of the parent's size: together they span a reference area), a pivot (the
// fraction of its own size that its position names), an anchored position
// (the pivot's offset from the anchors' reference point) and a size delta
// (its size minus the span of the anchors). Those four are the layout; the
// local position follows them whenever the parent's rectangle changes, and
// setting the local or world position directly moves the anchored position.
// A rectangle whose parent is not a rectangle is a root: its size is its size
// delta and its anchors have nothing to refer to.
#include <array>

#include "engine/scene/Transform.h"
#include "engine/core/Rect.h"

namespace engine::ui {

class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left, Right, Top, Bottom };

  const Vector2& anchorMin() const { return _anchorMin; }
  void SetAnchorMin(const Vector2& anchor);
  const Vector2& anchorMax() const { return _anchorMax; }
  void SetAnchorMax(const Vector2& anchor);
  const Vector2& pivot() const { return _pivot; }
  void SetPivot(const Vector2& pivot);
  const Vector2& anchoredPosition() const { return _anchoredPosition; }
  void SetAnchoredPosition(const Vector2& position);
  const Vector2& sizeDelta() const { return _sizeDelta; }
  void SetSizeDelta(const Vector2& size);
  // Corner offsets from the anchors: lower-left and upper-right.
  Vector2 offsetMin() const;
  void SetOffsetMin(const Vector2& offset);
  Vector2 offsetMax() const;
  void SetOffsetMax(const Vector2& offset);

  // The rectangle in local space, its origin at the pivot.
  const Rect& rect() const { return _rect; }
  // Sets the width or height, keeping the anchors and the pivot's place.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors to one edge of the parent and places the rectangle inset from it
  // with the given size along that edge's axis (what layout groups use).
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // Corners, counter-clockwise from the lower left: in local space, in world space.
  std::array<Vector3, 4> GetLocalCorners() const;
  std::array<Vector3, 4> GetWorldCorners() const;

  // The parent's rectangle transform, none for a root.
  RectTransform* parentRect() const;

 protected:
  void OnPlacementChanged() override;
  void OnParentChanged() override;

 private:
  // Brings the rectangle and local position in line with the layout, then
  // every child rectangle, whose reference area may have changed with it.
  void ApplyLayout();
  Vector2 AnchorReference() const;

  Vector2 _anchorMin{0.5f, 0.5f};
  Vector2 _anchorMax{0.5f, 0.5f};
  Vector2 _pivot{0.5f, 0.5f};
  Vector2 _anchoredPosition{0, 0};
  Vector2 _sizeDelta{100, 100};
  Rect _rect{-50, -50, 100, 100};
  bool _applying = false;
};

}  // namespace engine::ui
