#pragma once
// What the map layers need of a feature, whatever its geometry.
#include <optional>
#include <string>
#include <vector>

#include "src/map/FeatureProperties.h"
#include "src/map/GeoJSON.h"

namespace engine::geo {
class MapElement;
}

namespace promenade {

class IFeature {
 public:
  virtual ~IFeature() = default;

  // None when the GeoJSON "name" was not a string.
  virtual const std::optional<std::string>& Name() const = 0;
  virtual void SetName(std::optional<std::string> name) = 0;
  virtual GeoJSON::FeatureType Type() const = 0;
  // Longitude, latitude, longitude, latitude, ... in degrees.
  virtual const std::vector<double>& Coordinates() const = 0;
  virtual const FeatureProperties& Properties() const = 0;
  virtual bool IsVisible() const = 0;
  virtual void SetIsVisible(bool visible) = 0;
  // Re-applies size and colour to the drawn element.
  virtual void Update() = 0;
  // Creates the map element; drawing again makes another one.
  virtual void Draw() = 0;
  virtual void OnClick(engine::geo::MapElement& element) = 0;
};

}  // namespace promenade
