/*
 * Positions a label on a canvas from a screen point and fits its size to its text. Placing
 * converts the point to the canvas's local units, adds the offset and then clamps the result, so
 * the size set with the text decides how close to an edge the label may come.
 */
#include "src/interactive/ScreenLabel.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"

namespace tavrel::actions {

namespace {

using engine::ui::RectTransform;

// The label's rectangle (scaled) moved just enough to lie inside the canvas's.
engine::Vector2 KeptInside(const RectTransform& label, const RectTransform& canvas, engine::Vector2 at) {
  const engine::Rect area = canvas.rect();
  const engine::Vector3 scale = label.localScale();
  const engine::Rect own = label.rect();
  // Distances from the label's pivot to its edges, in canvas units: a rectangle from x -50 to 50
  // at scale 2 gives left 100 and right 100.
  const float left = -own.x * scale.x, right = own.xMax() * scale.x;
  const float below = -own.y * scale.y, above = own.yMax() * scale.y;
  // On a canvas from -400 to 400 that label's x is held between -300 and 300. A label wider than
  // the canvas is not clamped on this axis, because std::clamp needs a lower bound no greater than
  // the upper.
  if (left + right <= area.width) at.x = std::clamp(at.x, area.x + left, area.xMax() - right);
  if (below + above <= area.height) at.y = std::clamp(at.y, area.y + below, area.yMax() - above);
  return at;
}

}  // namespace

void PlaceScreenLabel(engine::GameObject& label, engine::ui::Canvas& canvas, const engine::Vector3& screenPoint,
                      float yOffset) {
  auto* canvasRect = canvas.GetComponent<RectTransform>();
  if (!canvasRect) return;
  const bool inFront = screenPoint.z >= 0;
  if (label.activeSelf() != inFront) label.SetActive(inFront);
  if (!inFront) return;
  // An overlay canvas is drawn straight in screen space, so the conversion gets no camera for it.
  const engine::Camera* camera =
      canvas.renderMode == engine::ui::Canvas::RenderMode::ScreenSpaceOverlay ? nullptr : canvas.worldCamera.get();
  auto local = engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(
      *canvasRect, {screenPoint.x, screenPoint.y}, camera);
  // When the point can't be converted, the label keeps its last position.
  if (!local) return;
  engine::Vector2 at(local->x, local->y + yOffset);
  if (auto* rect = label.GetComponent<RectTransform>()) at = KeptInside(*rect, *canvasRect, at);
  label.transform().SetLocalPosition({at.x, at.y, 0});
}

void SetScreenLabelText(engine::GameObject& label, const std::string& text, bool adjustSize) {
  auto* shown = label.GetComponentInChildren<engine::ui::Text>(true);
  if (!shown) return;
  shown->SetText(text);
  if (!adjustSize) return;
  auto* rect = shown->GetComponent<RectTransform>();
  if (!rect) return;
  // The sum starts at the 20 units of spare width: glyph advances of 30 and 40 give 90.
  float width = 20;
  for (const auto& glyph : shown->font().Shape(text, static_cast<float>(shown->fontSize()))) width += glyph.advance;
  rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width);
  // The label's own rectangle too, by which it is kept on the screen.
  auto* root = label.GetComponent<RectTransform>();
  if (root && root != rect) root->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width);
  for (const auto& child : label.children()) {
    auto* background = child->name() == "background" ? child->GetComponent<RectTransform>() : nullptr;
    if (!background) continue;
    // Read after the text's rectangle was resized above, so the background gets the new width; the
    // height is the one the text already had.
    background->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, rect->rect().width);
    background->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, rect->rect().height);
  }
}

}  // namespace tavrel::actions
