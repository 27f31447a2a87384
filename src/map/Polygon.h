#pragma once
// A polygon feature, drawn as an outline through all its positions (rings
// joined, so holes are not kept apart); the fill stays the map's default.
#include "engine/core/Ref.h"
#include "engine/geo/DrawnPolygon.h"
#include "src/map/Feature.h"

namespace promenade {

class Polygon : public Feature {
 public:
  Polygon() = default;

  // The drawn polygon's visibility; false, and nothing to set, before it is drawn.
  bool IsVisible() const override;
  void SetIsVisible(bool visible) override;
  void Init(std::vector<double> points, FeatureProperties properties) override;
  void Draw() override;
  // Border width from size, border colour from color.
  void Update() override;

  engine::geo::DrawnPolygon* polygon() const { return _polygon.get(); }

 private:
  engine::Ref<engine::geo::DrawnPolygon> _polygon;
};

}  // namespace promenade
