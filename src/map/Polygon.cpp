/*
 * Keeps the drawn outline of a polygon feature. Draw stores the element only if DrawElement
 * returns one, then has Update style its border; until then Update and SetIsVisible do nothing.
 */
#include "src/map/Polygon.h"

#include "engine/reflect/Reflect.h"

namespace promenade {

bool Polygon::IsVisible() const { return _polygon && _polygon->visible(); }

void Polygon::SetIsVisible(bool visible) {
  if (_polygon) _polygon->SetVisible(visible);
}

void Polygon::Init(std::vector<double> points, FeatureProperties properties) {
  Feature::Init(std::move(points), std::move(properties));
  SetType(FeatureType::POLYGON);
}

void Polygon::Draw() {
  if (auto* drawn = DrawElement<engine::geo::DrawnPolygon>()) {
    _polygon = drawn;
    Update();
  }
}

void Polygon::Update() {
  if (!_polygon) return;
  _polygon->SetBorderWidth(size);
  _polygon->SetBorderColor(color);
}

}  // namespace promenade

using promenade::Polygon;
REFLECT_CLASS(Polygon, promenade::Feature);
