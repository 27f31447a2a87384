#include "engine/geo/MarkerManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/geo/Map.h"
#include "engine/scene/World.h"

namespace engine::geo {

namespace {

GameObject& PlainMarker(Transform& parent) { return parent.world().CreateGameObject("Marker", &parent); }

void RequireTemplate(const MarkerTemplate& markerTemplate) {
  if (!markerTemplate) throw std::invalid_argument("MarkerManager : a marker template is required");
}

}  // namespace

MarkerManager::MarkerManager() : _defaultTemplate(PlainMarker) {}

void MarkerManager::SetDefaultTemplate(MarkerTemplate markerTemplate) {
  RequireTemplate(markerTemplate);
  _defaultTemplate = std::move(markerTemplate);
}

Map* MarkerManager::map() const { return GetComponent<Map>(); }

Marker& MarkerManager::Create(float longitude, float latitude) { return Create(longitude, latitude, _defaultTemplate); }

Marker& MarkerManager::Create(float longitude, float latitude, const MarkerTemplate& markerTemplate) {
  RequireTemplate(markerTemplate);
  GameObject& instance = markerTemplate(transform());
  Marker& marker = *_markers.emplace_back(std::make_unique<Marker>(*this, Vector2(longitude, latitude), instance));
  if (const Map* shown = map()) Place(*shown, marker);
  return marker;
}

void MarkerManager::Remove(const Marker& marker) {
  auto at = std::find_if(_markers.begin(), _markers.end(), [&](const auto& listed) { return listed.get() == &marker; });
  if (at == _markers.end()) return;
  std::unique_ptr<Marker> removed = std::move(*at);
  _markers.erase(at);
  Discard(std::move(removed));
}

void MarkerManager::RemoveAll() {
  auto removed = std::move(_markers);
  _markers.clear();
  for (auto& marker : removed) Discard(std::move(marker));
}

void MarkerManager::Discard(std::unique_ptr<Marker> marker) {
  if (GameObject* object = marker->instance()) world().DestroyImmediate(*object);
  if (Map* shown = map()) shown->Retire(std::move(marker));
}

void MarkerManager::LateUpdate() {
  if (const Map* shown = map())
    for (auto& marker : _markers) Place(*shown, *marker);
}

void MarkerManager::Place(const Map& map, Marker& marker) const {
  GameObject* object = marker.instance();
  if (!object) return;
  const Vector2 point = map.ScreenPoint(GeoPosition::FromVector(marker.position())) - map.viewport().min();
  object->transform().SetLocalPosition(Vector3(point, 0));
  marker.FollowScale();
}

}  // namespace engine::geo
