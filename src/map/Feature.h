#pragma once
// One drawable item of a map layer: its name, geometry type, positions as a
// flat list of longitude/latitude numbers and GeoJSON properties. Once drawn
// it runs its click response for clicks on its map element while visible.
// The element belongs to the map and may outlive the feature.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/events/Response.h"
#include "engine/geo/Map.h"
#include "engine/reflect/Access.h"
#include "src/data/DataObject.h"
#include "src/map/IFeature.h"

namespace promenade {

class Feature : public DataObject, public IFeature {
 public:
  using FeatureType = GeoJSON::FeatureType;

  const std::optional<std::string>& Name() const override { return _name; }
  void SetName(std::optional<std::string> name) override { _name = std::move(name); }
  FeatureType Type() const override { return _type; }
  const std::vector<double>& Coordinates() const override { return _points; }
  const FeatureProperties& Properties() const override { return _properties; }
  // The base flag; the geometries answer for their map element instead.
  bool IsVisible() const override { return _isVisible; }
  void SetIsVisible(bool visible) override { _isVisible = visible; }
  // Runs onClick while the feature is visible.
  void OnClick(engine::geo::MapElement& element) override;

  // Takes the points and properties; the name is the "name" property when it
  // is a string, otherwise none. Size 1, opaque white.
  virtual void Init(std::vector<double> points, FeatureProperties properties);
  void Draw() override {}
  void Update() override {}

  // Marker scale, or line or polygon border width in device-independent units.
  float size = 1;
  // Line or polygon border colour; points do not use it.
  engine::Color color = engine::Color::white();
  engine::Response<> onClick;

 protected:
  Feature() = default;
  void SetType(FeatureType type) { _type = type; }

  // Runs OnClick for the element's clicks for as long as this feature lives.
  void ListenToClicks(engine::geo::MapElement& element);
  // The map features are drawn on; none, with an error naming the feature,
  // when the scene has none or the positions cannot be drawn (fewer numbers
  // than `minimumNumbers`, or an odd count).
  engine::geo::Map* MapToDrawOn(std::size_t minimumNumbers) const;
  // A drawn line or polygon through all positions, listened to and added to
  // the map; none when it cannot be drawn.
  template <class Element>
  Element* DrawElement();
  std::string DisplayName() const { return _name.value_or(""); }

 private:
  REFLECTED(Feature);

  std::optional<std::string> _name;
  FeatureType _type = FeatureType::NONE;
  bool _isVisible = false;
  std::vector<double> _points;
  FeatureProperties _properties;
};

template <class Element>
Element* Feature::DrawElement() {
  engine::geo::Map* map = MapToDrawOn(0);
  if (!map) return nullptr;
  auto element = std::make_unique<Element>(_points);
  ListenToClicks(*element);
  return &map->AddDrawingElement(std::move(element));
}

// The map that features are drawn on in a World: the GeoJSON component's map
// while it draws its layers, otherwise the first active map of the scene.
struct FeatureDrawing {
  engine::Ref<engine::geo::Map> map;
};

}  // namespace promenade
