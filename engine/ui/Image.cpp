/*
 * Builds the mesh of a picture, or of plain colour without a sprite, over the graphic's rectangle.
 * PopulateMesh takes the area from DrawnArea, which may narrow it to the sprite's proportions, and
 * then emits one rectangle, cut short for a straight fill, or passes on to FillRadially for a fan
 * of triangles. Texture coordinates are worked out against the whole area, so a partial fill
 * uncovers the picture and does not squeeze it.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/reflect/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

// A sprite 256 pixels wide prefers 256 canvas units at 100 pixels per unit, and 128 at 200.
constexpr float kReferencePixelsPerUnit = 100;

// Where a point of the area falls in the texture rectangle.
Vector2 MapToTexture(const Vector2& point, const Rect& area, const Rect& uv) {
  // Divides by the area's size, so the area must not be empty; PopulateMesh returns before this
  // when it is.
  Vector2 t = (point - Vector2(area.x, area.y)) / area.size();
  return Vector2(uv.x, uv.y) + t * uv.size();
}

// The point where the ray from the centre at the angle leaves the area.
Vector2 EdgePoint(const Rect& area, float radians) {
  Vector2 direction(std::cos(radians), std::sin(radians));
  Vector2 half = area.size() / 2.0f;
  // The nearer side stops the ray. In a 200 by 100 area at angle 0 the side is 100 away, while the
  // top and bottom, never met, count as infinitely far.
  float reach = std::min(std::abs(direction.x) > 1e-6f ? half.x / std::abs(direction.x) : std::numeric_limits<float>::infinity(),
                         std::abs(direction.y) > 1e-6f ? half.y / std::abs(direction.y) : std::numeric_limits<float>::infinity());
  return area.center() + direction * reach;
}

}  // namespace

void Image::SetFillAmount(float amount) { _fillAmount = Mathf::Clamp01(amount); }

Texture* Image::mainTexture() const { return sprite ? sprite->texture() : nullptr; }

float Image::preferredWidth() const {
  return sprite ? sprite->rect().width * kReferencePixelsPerUnit / sprite->pixelsPerUnit() : 0;
}

float Image::preferredHeight() const {
  return sprite ? sprite->rect().height * kReferencePixelsPerUnit / sprite->pixelsPerUnit() : 0;
}

Rect Image::DrawnArea() const {
  RectTransform* rect = rectTransform();
  if (!rect) return {};
  Rect area = rect->rect();
  Rect pixels = sprite ? sprite->rect() : Rect{};
  if (!preserveAspect || pixels.width <= 0 || pixels.height <= 0) return area;
  return FitAspect(area, pixels.width / pixels.height);
}

Rect Image::FitAspect(const Rect& area, float aspect) {
  // Written as a negation so that a NaN aspect is turned away too.
  if (!(aspect > 0) || area.width <= 0 || area.height <= 0) return area;
  // A 200 by 100 area at aspect 1 is too wide and gives 100 by 100; at aspect 4 it is too tall and
  // gives 200 by 50. Either is centred in the area.
  Vector2 size = area.width / area.height > aspect ? Vector2(area.height * aspect, area.height)
                                                   : Vector2(area.width, area.width / aspect);
  Vector2 corner = area.center() - size / 2.0f;
  return {corner.x, corner.y, size.x, size.y};
}

void Image::PopulateMesh(UIMesh& mesh, float) const {
  Rect area = DrawnArea();
  if (area.width <= 0 || area.height <= 0) return;
  Rect uv = sprite ? sprite->textureRect() : Rect{0, 0, 1, 1};
  Vector2 min(area.x, area.y), max(area.xMax(), area.yMax());
  if (type == Type::Filled && fillMethod != FillMethod::Radial360) {
    int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    float length = area.size()[axis] * _fillAmount;
    // Origin 1 fills from the right or the top: a quarter of 0 to 200 covers 150 to 200. Other
    // values fill from the left or the bottom.
    if (fillOrigin == 1) {
      min[axis] = max[axis] - length;
    } else {
      max[axis] = min[axis] + length;
    }
  }
  if (type == Type::Filled && fillMethod == FillMethod::Radial360) return FillRadially(mesh, area, uv);
  if (max.x <= min.x || max.y <= min.y) return;
  mesh.AddRect(min, max, MapToTexture(min, area, uv), MapToTexture(max, area, uv));
}

void Image::FillRadially(UIMesh& mesh, const Rect& area, const Rect& uv) const {
  // Also keeps the sweep from being zero, as it is a divisor below.
  if (_fillAmount <= 0) return;
  const float startAngles[] = {-90, 0, 90, 180};  // bottom, right, top, left
  float start = startAngles[std::clamp(fillOrigin, 0, 3)] * Mathf::Deg2Rad;
  // Angles grow anticlockwise with y up, so a clockwise quarter is minus 90 degrees.
  float sweep = _fillAmount * 2 * Mathf::PI * (fillClockwise ? -1.0f : 1.0f);
  // Between the start and the end, the fan needs a point at every corner it
  // passes: the edges between are straight.
  std::vector<float> angles{start};
  float half[2] = {area.width / 2, area.height / 2};
  float corner = std::atan2(half[1], half[0]);
  const float corners[] = {corner, Mathf::PI - corner, Mathf::PI + corner, 2 * Mathf::PI - corner};
  std::vector<float> passed;
  // A sweep can run below 0 or beyond 360 degrees, so each corner is also tried some whole turns
  // away.
  for (float turn = -4 * Mathf::PI; turn <= 4 * Mathf::PI; turn += 2 * Mathf::PI)
    for (float c : corners) {
      float at = c + turn;
      float progress = (at - start) / sweep;
      // Dividing by the signed sweep makes progress run from 0 to 1 in both directions. Clockwise
      // from the bottom of a square, half a fill goes from -90 to -270 degrees and passes the
      // corners at -135 and -225. A corner right at either end is left out, since that point is
      // added anyway.
      if (progress > 0 && progress < 1) passed.push_back(at);
    }
  std::sort(passed.begin(), passed.end(), [&](float a, float b) { return (a - start) / sweep < (b - start) / sweep; });
  angles.insert(angles.end(), passed.begin(), passed.end());
  angles.push_back(start + sweep);

  int centre = mesh.AddVertex(area.center(), MapToTexture(area.center(), area, uv));
  int previous = -1;
  for (float angle : angles) {
    Vector2 point = EdgePoint(area, angle);
    int vertex = mesh.AddVertex(point, MapToTexture(point, area, uv));
    // The first point only opens the fan; the four points of that half fill make three triangles.
    if (previous >= 0) mesh.AddTriangle(centre, previous, vertex);
    previous = vertex;
  }
}

}  // namespace engine::ui

REFLECT_ENUM(engine::ui::Image::Type, Simple, Filled);
REFLECT_ENUM(engine::ui::Image::FillMethod, Horizontal, Vertical, Radial360);
REFLECT_CLASS(engine::ui::Image, engine::ui::Graphic)
    .field("sprite", &engine::ui::Image::sprite)
    .field("type", &engine::ui::Image::type)
    .field("fillMethod", &engine::ui::Image::fillMethod)
    .field("fillOrigin", &engine::ui::Image::fillOrigin)
    .field("fillClockwise", &engine::ui::Image::fillClockwise)
    .field("preserveAspect", &engine::ui::Image::preserveAspect)
    .property("fillAmount", &engine::ui::Image::fillAmount, &engine::ui::Image::SetFillAmount)
    .method("SetFillAmount", &engine::ui::Image::SetFillAmount);
