#pragma once
// A marker on the map, standing at a position given as two 32-bit floats
// (x longitude, y latitude). A pin is data alone: the map renderer draws it
// as a round pin, and it has no scene object. A marker made from a template
// has a scene object, which its manager keeps under the position as the view
// moves.
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/geo/MapElement.h"
#include "engine/scene/GameObject.h"

namespace engine::geo {

class MarkerManager;

class Marker : public MapElement {
 public:
  // A pin, without a scene object.
  Marker(MarkerManager& manager, const Vector2& position, std::uint64_t order);
  // A marker shown by the scene object.
  Marker(MarkerManager& manager, const Vector2& position, std::uint64_t order, GameObject& instance);

  const Vector2& position() const { return _position; }
  void SetPosition(const Vector2& position);
  // The position projected (WebMercator::Project), kept for drawing and taps.
  const glm::dvec2& projected() const { return _projected; }

  // Scales the scene object and the tap area alike; 1 is the template's size
  // in device-independent units.
  float scale() const { return _scale; }
  void SetScale(float scale);
  // The scale in pixels: times the screen's pixels per unit.
  float shownScale() const;
  // Puts the scene object at the shown scale, which follows the screen.
  void FollowScale();

  // A disabled marker's scene object is inactive, and taps pass through it.
  bool enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  bool IsShown() const override { return _enabled; }

  // Whether the marker was made without a scene object.
  bool pin() const { return _pin; }
  // The marker's scene object; none for a pin, or once something destroyed it.
  GameObject* instance() const { return _instance.get(); }

  // Markers later in the manager's list have a greater order (drawn above).
  std::uint64_t order() const { return _order; }

  // A tap hits within the manager's hit radius times the shown scale.
  bool HitTest(const Map& map, const Vector2& screen) const override;

 private:
  MarkerManager& _manager;
  Vector2 _position;
  glm::dvec2 _projected;
  std::uint64_t _order;
  float _scale = 1;
  bool _enabled = true;
  bool _pin;
  Ref<GameObject> _instance;
};

}  // namespace engine::geo
