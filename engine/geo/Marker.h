#pragma once
// A 3D marker on the map: a scene object made from a template, standing at a
// position given as two 32-bit floats (x longitude, y latitude). Its manager
// keeps the object under the position as the view moves.
#include "engine/core/Ref.h"
#include "engine/geo/MapElement.h"
#include "engine/scene/GameObject.h"

namespace engine::geo {

class MarkerManager;

class Marker : public MapElement {
 public:
  Marker(MarkerManager& manager, const Vector2& position, GameObject& instance);

  const Vector2& position() const { return _position; }
  void SetPosition(const Vector2& position) { _position = position; }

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

  // The marker's scene object; none once something destroyed it.
  GameObject* instance() const { return _instance.get(); }

  // A tap hits within the manager's hit radius times the shown scale.
  bool HitTest(const Map& map, const Vector2& screen) const override;

 private:
  MarkerManager& _manager;
  Vector2 _position;
  float _scale = 1;
  bool _enabled = true;
  Ref<GameObject> _instance;
};

}  // namespace engine::geo
