/*
 * Holds one marker's position, scale and enabled state, and passes each change on to its manager.
 * A setter updates the marker first and calls Moved or Changed last, since the manager reads the
 * new values back from it. The scene object is reached through instance(), which may be null.
 */
#include "engine/geo/Marker.h"

#include <glm/geometric.hpp>

#include "engine/geo/Map.h"
#include "engine/geo/MarkerManager.h"
#include "engine/geo/WebMercator.h"
#include "engine/render/Screen.h"
#include "engine/scene/Transform.h"

namespace engine::geo {

Marker::Marker(MarkerManager& manager, const Vector2& position, std::uint64_t order)
    : MapElement("Marker"),
      _manager(manager),
      _position(position),
      _projected(WebMercator::Project(GeoPosition::FromVector(position))),
      _order(order),
      _pin(true) {}

// _pin is settled here, so a marker whose scene object is destroyed later still reports pin() as
// false.
Marker::Marker(MarkerManager& manager, const Vector2& position, std::uint64_t order, GameObject& instance)
    : MapElement(instance.name()),
      _manager(manager),
      _position(position),
      _projected(WebMercator::Project(GeoPosition::FromVector(position))),
      _order(order),
      _pin(false),
      _instance(instance) {}

void Marker::SetPosition(const Vector2& position) {
  // The manager's grid still files the marker under this old point, and Moved needs it to find
  // that cell.
  const glm::dvec2 before = _projected;
  _position = position;
  _projected = WebMercator::Project(GeoPosition::FromVector(position));
  _manager.Moved(*this, before);
}

void Marker::SetScale(float scale) {
  _scale = scale;
  FollowScale();
  _manager.Changed(*this);
}

float Marker::shownScale() const { return _scale * Screen::Of(_manager.world()).devicePixelRatio(); }

void Marker::FollowScale() {
  if (GameObject* object = instance(); object && object->transform().localScale() != Vector3(shownScale()))
    object->transform().SetLocalScale(Vector3(shownScale()));
}

void Marker::SetEnabled(bool enabled) {
  _enabled = enabled;
  if (GameObject* object = instance()) object->SetActive(enabled);
  _manager.Changed(*this);
}

// With hitRadius 20, scale 1.5 and a pixel ratio of 2, a tap up to 60 pixels away hits.
bool Marker::HitTest(const Map& map, const Vector2& screen) const {
  if (!_enabled) return false;
  return glm::distance(map.ScreenPointOfProjected(_projected), screen) <= _manager.hitRadius * shownScale();
}

}  // namespace engine::geo
