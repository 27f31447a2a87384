/*
 * Keeps the arrows in place while the view turns. OnEnableLate finds or makes the container and
 * listens to the panorama's pan and tilt; each change moves the container and then the arrows in
 * it. Attach gives an arrow its manager, and an instance once the container exists. Positions are
 * worked out only while the world is playing and both panorama and renderer are present.
 */
#include "src/interactive/DirectionManager.h"

#include "engine/reflect/Reflect.h"
#include "src/interactive/ContainerChild.h"
#include "src/interactive/ListedElementSerializer.h"
#include "src/viewer/Pano.h"
#include "src/viewer/PanoRenderer.h"

namespace tavrel::directions {

Direction& DirectionManager::Create(float pan, engine::GameObject* prefab) {
  auto direction = std::make_shared<Direction>(pan, prefab, this);
  Add(direction);
  // The local pointer ends with this call, so the returned reference relies on the list keeping
  // the arrow.
  return *direction;
}

void DirectionManager::SetExternalRadius(float value) {
  _externalRadius = value;
  UpdatePosition();
}

void DirectionManager::SetInternalRadius(float value) {
  _internalRadius = value;
  UpdatePosition();
}

void DirectionManager::SetVerticalOffset(float value) {
  _verticalOffset = value;
  UpdatePosition();
}

void DirectionManager::OnEnableLate() {
  _container = &elements::ContainerChild(*this, "Directions");
  // Enabling again would otherwise add a second pair of listeners and overwrite the ids needed to
  // remove the first.
  StopListening();
  if (!pano()) return;
  // The two ids belong to this panorama's signals, so StopListening removes them through this
  // reference and not through what pano() gives by then.
  _listenedPano = pano();
  _panListener = pano()->OnPanChanged.Add([this](float value) { OnPanoChanged(value); });
  _tiltListener = pano()->OnTiltChanged.Add([this](float value) { OnPanoChanged(value); });
}

void DirectionManager::Start() {
  Plugin::Start();
  CreateMissingInstances();
  UpdatePosition();
}

void DirectionManager::OnDestroy() { StopListening(); }

void DirectionManager::StopListening() {
  if (!_listenedPano) return;
  _listenedPano->OnPanChanged.Remove(_panListener);
  _listenedPano->OnTiltChanged.Remove(_tiltListener);
  _listenedPano = nullptr;
}

void DirectionManager::OnPanoChanged(float) { UpdatePosition(); }

void DirectionManager::Attach(Direction& item) {
  item._manager = this;
  if (!_container) return;
  item.CreateInstance(*this, *_container);
  item.UpdatePosition();
}

void DirectionManager::DestroyInstance(Direction& item) { item.DestroyInstance(); }

void DirectionManager::UpdatePosition() {
  if (!world().isPlaying() || !_container || !pano() || !panoRenderer()) return;
  const engine::Vector3 ahead = panoRenderer()->GetWorldPosition(pano()->pan(), pano()->tilt());
  const engine::Vector3 centre = transform().position();
  // With the default radius 3 and offset -1, a view straight along +z puts the container at (0,
  // -1, 3).
  _container->SetLocalPosition(glm::normalize(ahead - centre) * _externalRadius + engine::Vector3(0, _verticalOffset, 0));
  // Comes after the container has moved, because each arrow works out its direction from the
  // container's position.
  for (const auto& direction : items()) direction->UpdatePosition();
}

}  // namespace tavrel::directions

using tavrel::directions::DirectionManager;
REFLECT_CLASS(DirectionManager, tavrel::Plugin)
    .field("_items", &DirectionManager::_items)
    .field("_defaultPrefab", &DirectionManager::_defaultPrefab)
    .field("_externalRadius", &DirectionManager::_externalRadius)
    .field("_internalRadius", &DirectionManager::_internalRadius)
    .field("_verticalOffset", &DirectionManager::_verticalOffset)
    .property("externalRadius", &DirectionManager::externalRadius, &DirectionManager::SetExternalRadius)
    .property("internalRadius", &DirectionManager::internalRadius, &DirectionManager::SetInternalRadius)
    .property("verticalOffset", &DirectionManager::verticalOffset, &DirectionManager::SetVerticalOffset);
