#include "engine/geo/Marker.h"

#include <glm/geometric.hpp>

#include "engine/geo/Map.h"
#include "engine/geo/MarkerManager.h"
#include "engine/render/Screen.h"
#include "engine/scene/Transform.h"

namespace engine::geo {

Marker::Marker(MarkerManager& manager, const Vector2& position, GameObject& instance)
    : MapElement(instance.name()), _manager(manager), _position(position), _instance(instance) {}

void Marker::SetScale(float scale) {
  _scale = scale;
  FollowScale();
}

float Marker::shownScale() const { return _scale * Screen::Of(_manager.world()).devicePixelRatio(); }

void Marker::FollowScale() {
  if (GameObject* object = instance(); object && object->transform().localScale() != Vector3(shownScale()))
    object->transform().SetLocalScale(Vector3(shownScale()));
}

void Marker::SetEnabled(bool enabled) {
  _enabled = enabled;
  if (GameObject* object = instance()) object->SetActive(enabled);
}

bool Marker::HitTest(const Map& map, const Vector2& screen) const {
  if (!_enabled) return false;
  return glm::distance(map.ScreenPoint(GeoPosition::FromVector(_position)), screen) <= _manager.hitRadius * shownScale();
}

}  // namespace engine::geo
