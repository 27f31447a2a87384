#pragma once
// A point feature, drawn as a marker at its first position: from its own
// template, else the marker manager's default one, else as a pin without a
// scene object.
#include "engine/core/Ref.h"
#include "engine/geo/Marker.h"
#include "engine/scene/GameObject.h"
#include "src/map/Feature.h"

namespace promenade {

class Point : public Feature {
 public:
  Point() = default;

  // The marker's enabled state; false, and nothing to set, before it is drawn.
  bool IsVisible() const override;
  void SetIsVisible(bool visible) override;
  void Init(std::vector<double> points, FeatureProperties properties) override;
  void Draw() override;
  // Names the marker (and its object) after the feature, scales it by size,
  // and links the template's MapMarker (if any) to this feature.
  void Update() override;

  engine::geo::Marker* marker() const { return _marker.get(); }

  // The marker template; none for the marker manager's default.
  engine::Ref<engine::GameObject> _overridePrefab;

 private:
  engine::Ref<engine::geo::Marker> _marker;
};

}  // namespace promenade
