/*
 * Keeps one arrow's pan and scale, and builds, places and removes the scene object that shows it.
 * The object is cloned from the arrow's own template or else the manager's default, and only while
 * the world is playing. The setters also work without an instance: they store the value, and
 * MakeInstance and UpdatePosition apply it later. Placing the arrow needs the manager and its
 * renderer.
 */
#include "src/interactive/Direction.h"

#include <cmath>

#include "engine/reflect/Reflect.h"
#include "src/interactive/DirectionInstance.h"
#include "src/interactive/DirectionManager.h"
#include "src/viewer/PanoRenderer.h"

namespace tavrel::directions {

Direction::Direction(float pan, engine::GameObject* prefab, DirectionManager* manager) : _pan(pan), _manager(manager) {
  _prefab = prefab;
  // The count does not include the arrow being made: with two listed this gives "Direction 3", and
  // without a manager "Direction 1".
  _title = "Direction " + std::to_string((manager ? manager->Count() : 0) + 1);
}

void Direction::SetPan(float value) {
  _pan = value;
  UpdatePosition();
}

void Direction::SetScale(const engine::Vector3& scale) {
  _scale = scale;
  if (_instance) _instance->transform().SetLocalScale(scale);
}

engine::GameObject* Direction::prefab() const {
  if (_prefab) return _prefab.get();
  return _manager ? _manager->defaultPrefab() : nullptr;
}

void Direction::SetPrefab(engine::GameObject* prefab) {
  _prefab = prefab;
  Reinit();
}

void Direction::GetPanTilt(float& pan, float& tilt) const {
  pan = _pan;
  tilt = 0;
}

void Direction::SetPanTilt(float pan, float) { SetPan(pan); }

void Direction::CreateInstance(DirectionManager& manager, engine::Transform& parent) {
  if (!manager.world().isPlaying()) return;
  _manager = &manager;
  _pano = manager.pano();
  if (engine::GameObject* templateObject = prefab()) MakeInstance(*templateObject, parent);
}

void Direction::MakeInstance(engine::GameObject& prefab, engine::Transform& parent) {
  engine::GameObject& clone = CloneTemplate(prefab, parent, "Direction");
  DirectionInstance& instance = clone.AddComponent<DirectionInstance>();
  instance.element = this;
  _instance = &instance;
  clone.transform().SetLocalScale(_scale);
  InitQuickActions(clone);
}

void Direction::DestroyInstance() {
  if (_instance) _instance->world().DestroyImmediate(_instance->gameObject());
  _instance = nullptr;
}

void Direction::Reinit() {
  if (!_instance) return;
  // Read while the old instance is still referenced, because the new clone goes under the same
  // parent.
  engine::Transform* parent = _instance->transform().parent();
  _instance->world().Destroy(_instance->gameObject());
  // Dropped by hand, so that an arrow left without a template or parent has no instance rather
  // than one about to be destroyed.
  _instance = nullptr;
  engine::GameObject* templateObject = prefab();
  if (!templateObject || !parent) return;
  MakeInstance(*templateObject, *parent);
  UpdatePosition();
}

void Direction::UpdatePosition() {
  if (!_instance || !_manager || !_manager->panoRenderer()) return;
  engine::Transform& placed = _instance->transform();
  const renderers::PanoRenderer& renderer = *_manager->panoRenderer();
  const engine::Vector3 ahead = renderer.GetWorldPosition(renderer.ConversionPan(_pan), 0);
  const engine::Vector3 parent = placed.parent() ? placed.parent()->position() : engine::Vector3(0);
  // The direction from the container to the panorama point at this pan is cut to internalRadius,
  // which puts the arrows on a ring around the container.
  placed.SetLocalPosition(glm::normalize(ahead - parent) * _manager->internalRadius());
  const engine::Vector3 at = placed.position();
  const float angle = engine::Mathf::Rad2Deg * std::atan2(ahead.z - at.z, ahead.x - at.x);
  // Turns the arrow about the vertical axis only. A point straight along +x gives angle 0 and yaw
  // 90; one along +z gives angle 90 and yaw 0.
  placed.SetLocalEulerAngles({0, 90 - angle, 0});
}

}  // namespace tavrel::directions

using tavrel::directions::Direction;
REFLECT_CLASS(Direction, tavrel::elements::InteractiveElement)
    .field("_pan", &Direction::_pan)
    .field("_scale", &Direction::_scale);
