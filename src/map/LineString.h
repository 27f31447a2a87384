#pragma once
// A line feature, drawn as a line through all its positions.
#include "engine/core/Ref.h"
#include "engine/geo/DrawnLine.h"
#include "src/map/Feature.h"

namespace promenade {

class LineString : public Feature {
 public:
  LineString() = default;

  // The drawn line's visibility; false, and nothing to set, before it is drawn.
  bool IsVisible() const override;
  void SetIsVisible(bool visible) override;
  void Init(std::vector<double> points, FeatureProperties properties) override;
  void Draw() override;
  // Width from size, colour from color.
  void Update() override;

  engine::geo::DrawnLine* line() const { return _line.get(); }

 private:
  engine::Ref<engine::geo::DrawnLine> _line;
};

}  // namespace promenade
