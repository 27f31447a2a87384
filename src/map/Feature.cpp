/*
 * The shared part of all map features: Init takes over the parsed data, MapToDrawOn checks the
 * positions and finds the map, and ListenToClicks leads clicks on the drawn element back to
 * OnClick, which runs the response while the feature is visible.
 */
#include "src/map/Feature.h"

#include "engine/core/Log.h"
#include "engine/geo/Map.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/World.h"
#include "src/data/TypeNames.h"

namespace promenade {

void Feature::Init(std::vector<double> points, FeatureProperties properties) {
  _properties = std::move(properties);
  auto name = _properties.find("name");
  // get_if gives null for a value of another type, so a numeric "name" leaves the feature unnamed.
  const std::string* text = name == _properties.end() ? nullptr : std::get_if<std::string>(&name->second);
  _name = text ? std::optional<std::string>(*text) : std::nullopt;
  _points = std::move(points);
  size = 1;
  color = engine::Color::white();
}

void Feature::OnClick(engine::geo::MapElement&) {
  if (IsVisible()) onClick.Invoke();
}

void Feature::ListenToClicks(engine::geo::MapElement& element) {
  // The element can outlive the feature, so the callback holds a Ref and ignores clicks once the
  // feature is gone.
  element.OnClick.Add([feature = engine::Ref<Feature>(this)](engine::geo::MapElement& clicked) {
    if (feature) feature->OnClick(clicked);
  });
}

engine::geo::Map* Feature::MapToDrawOn(std::size_t minimumNumbers) const {
  const std::string prefix = TypeNameOf(typeid(*this)) + " : " + DisplayName() + " ";
  // Three numbers fail as an odd count even when the minimum is 2. A minimum of 0 lets an empty
  // list through.
  if (_points.size() < minimumNumbers || _points.size() % 2 != 0) {
    engine::LogError(prefix + "has " + std::to_string(_points.size()) +
                     " coordinates, not whole positions (longitude, latitude); not drawn");
    return nullptr;
  }
  engine::World& world = engine::World::Current();
  // The map set for the current drawing run wins over a search of the scene.
  engine::geo::Map* map = world.State<FeatureDrawing>().map.get();
  if (!map) map = world.FindObjectOfType<engine::geo::Map>();
  if (!map) engine::LogError(prefix + "has no map to be drawn on");
  return map;
}

}  // namespace promenade

using promenade::Feature;
REFLECT_CLASS(Feature, promenade::DataObject)
    .field("_name", &Feature::_name)
    .field("_type", &Feature::_type)
    .field("size", &Feature::size)
    .field("color", &Feature::color)
    .field("_points", &Feature::_points)
    .field("_properties", &Feature::_properties)
    .field("onClick", &Feature::onClick)
    .method("Draw", &Feature::Draw)
    .method("Update", &Feature::Update)
    .method("SetIsVisible", &Feature::SetIsVisible);
