/*
 * Keeps a reference to the line drawn for this feature and passes visibility, width and colour on
 * to it; until Draw has succeeded, those calls do nothing.
 */
#include "src/map/LineString.h"

#include "engine/reflect/Reflect.h"

namespace promenade {

bool LineString::IsVisible() const { return _line && _line->visible(); }

void LineString::SetIsVisible(bool visible) {
  if (_line) _line->SetVisible(visible);
}

void LineString::Init(std::vector<double> points, FeatureProperties properties) {
  Feature::Init(std::move(points), std::move(properties));
  SetType(FeatureType::LINESTRING);
}

void LineString::Draw() {
  if (auto* drawn = DrawElement<engine::geo::DrawnLine>()) {
    // Stored before Update, which writes through _line. After a second drawing the reference
    // points to the newer line.
    _line = drawn;
    Update();
  }
}

void LineString::Update() {
  if (!_line) return;
  _line->SetWidth(size);
  _line->SetColor(color);
}

}  // namespace promenade

using promenade::LineString;
REFLECT_CLASS(LineString, promenade::Feature);
