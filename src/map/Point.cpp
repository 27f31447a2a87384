/*
 * Shows a point feature as a map marker. Draw creates the marker from the first position, connects
 * its clicks and ends with Update, which applies size and name and can be run again later. Until
 * Draw has made a marker, Update and SetIsVisible do nothing.
 */
#include "src/map/Point.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/geo/Map.h"
#include "engine/geo/MarkerManager.h"
#include "engine/reflect/Reflect.h"
#include "src/map/MapMarker.h"

namespace promenade {

bool Point::IsVisible() const { return _marker && _marker->enabled(); }

void Point::SetIsVisible(bool visible) {
  if (_marker) _marker->SetEnabled(visible);
}

void Point::Init(std::vector<double> points, FeatureProperties properties) {
  Feature::Init(std::move(points), std::move(properties));
  SetType(FeatureType::POINT);
}

void Point::Draw() {
  engine::geo::Map* map = MapToDrawOn(2);
  if (!map) return;
  auto* manager = map->GetComponent<engine::geo::MarkerManager>();
  if (!manager) {
    engine::LogError("Point : " + DisplayName() + " is not drawn: the map has no MarkerManager");
    return;
  }
  // Longitude is stored first, then latitude; later positions are not read.
  const auto longitude = static_cast<float>(Coordinates()[0]);
  const auto latitude = static_cast<float>(Coordinates()[1]);
  if (engine::GameObject* prefab = _overridePrefab.get()) {
    // The manager calls this with the parent it wants, and the copy of the template is placed
    // under it.
    _marker = manager->Create(longitude, latitude, [prefab = engine::Ref<engine::GameObject>(prefab)](engine::Transform& parent) -> engine::GameObject& {
      return engine::Instantiate(*prefab, &parent);
    });
  } else {
    _marker = manager->Create(longitude, latitude);
  }
  ListenToClicks(*_marker);
  Update();
}

void Point::Update() {
  if (!_marker) return;
  _marker->SetScale(size);
  _marker->SetName(DisplayName());
  // A marker may have no scene object; its own scale and name are already set by then.
  engine::GameObject* object = _marker->instance();
  if (!object) return;
  object->SetName(DisplayName());
  // The search includes inactive children, so a MapMarker on a hidden part of the template is
  // linked too.
  if (auto* mapMarker = object->GetComponentInChildren<MapMarker>(true)) mapMarker->pointFeature = this;
}

}  // namespace promenade

using promenade::Point;
REFLECT_CLASS(Point, promenade::Feature).field("_overridePrefab", &Point::_overridePrefab);
