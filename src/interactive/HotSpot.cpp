/*
 * Keeps a hotspot's settings and carries changes made through its setters over to the scene
 * instance, when there is one. CreateInstance and Reinit both lead to MakeInstance, which clones
 * the template, places the clone through UpdatePosition and wires clicks and tooltip through
 * InitQuickActions. The settings outlive the instance, so a new one is rebuilt from them. The
 * tooltip component sits on the container and not on the instance, so code that removes the
 * instance must also call DropTooltip.
 */
#include "src/interactive/HotSpot.h"

#include "engine/reflect/Reflect.h"
#include "src/interactive/HotSpotInstance.h"
#include "src/interactive/HotSpotManager.h"
#include "src/interactive/ShowTextMeshTooltip.h"
#include "src/interactive/ShowTooltip.h"
#include "src/interactive/ShowTooltipMultiCamera.h"
#include "src/viewer/PanoRenderer.h"

namespace tavrel::hotspots {

HotSpot::HotSpot(float pan, float tilt, engine::GameObject* prefab, HotSpotManager* manager)
    : _pan(pan), _tilt(tilt), _manager(manager) {
  _prefab = prefab;
  // The count is taken before this hotspot joins the list: with two hotspots listed the title is
  // "HotSpot 3". Numbers can repeat after a removal, so a title is no unique key.
  _title = "HotSpot " + std::to_string((manager ? manager->Count() : 0) + 1);
}

// A live tooltip component holds its own copy of the text, hence the second assignment. Without
// one the text waits for the next InitQuickActions.
void HotSpot::SetTooltip(std::string text) {
  tooltip = std::move(text);
  if (_tooltip) _tooltip->text = tooltip;
}

void HotSpot::SetDistanceMultiplier(float value) {
  _distanceMultiplier = value;
  UpdatePosition();
}

void HotSpot::SetLookToCenter(bool value) {
  _lookToCenter = value;
  UpdatePosition();
}

void HotSpot::SetPan(float value) {
  _pan = value;
  UpdatePosition();
}

void HotSpot::SetTilt(float value) {
  _tilt = value;
  UpdatePosition();
}

void HotSpot::SetRotation(const engine::Quaternion& rotation) {
  _rotation = rotation;
  UpdatePosition();
}

void HotSpot::SetScale(const engine::Vector3& scale) {
  _scale = scale;
  if (_instance) _instance->transform().SetLocalScale(scale);
}

engine::GameObject* HotSpot::prefab() const {
  if (_prefab) return _prefab.get();
  return _manager ? _manager->defaultPrefab() : nullptr;
}

// The old instance goes first, since CreateInstance overwrites _instance. Before the manager has a
// container only the template is stored.
void HotSpot::SetPrefab(engine::GameObject* prefab) {
  _prefab = prefab;
  DestroyInstance();
  if (_manager && prefab && _manager->container()) CreateInstance(*_manager, *_manager->container());
}

void HotSpot::SetTitle(std::string title) {
  InteractiveElement::SetTitle(std::move(title));
  if (_instance) _instance->gameObject().SetName(_title.empty() ? "HotSpot" : _title);
}

void HotSpot::SetVisible(bool visible) {
  InteractiveElement::SetVisible(visible);
  if (_instance) _instance->gameObject().SetActive(visible);
}

// Without a list on a panorama there is nowhere to place it: the origin.
engine::Vector3 HotSpot::ScreenPoint(engine::Camera* camera) const {
  if (!_manager || !_manager->panoRenderer()) return {0, 0, 0};
  renderers::PanoRenderer& renderer = *_manager->panoRenderer();
  return renderer.GetScreenPosition(renderer.ConversionPan(_pan), _tilt, camera);
}

engine::Vector2 HotSpot::GetScreenPosition(engine::Camera* camera) const {
  const engine::Vector3 point = ScreenPoint(camera);
  return {point.x, point.y};
}

// Depth is dropped and z is 0, so a caller who must know whether the point lies behind the camera
// needs ScreenPoint.
engine::Vector3 HotSpot::screenPosition() const {
  engine::Vector2 point = GetScreenPosition(nullptr);
  return {point.x, point.y, 0};
}

// The point on the renderer's surface itself: _distanceMultiplier is not applied, so the instance
// normally sits elsewhere on the same line from the centre.
engine::Vector3 HotSpot::worldPosition() const {
  if (!_manager || !_manager->panoRenderer()) return {0, 0, 0};
  const renderers::PanoRenderer& renderer = *_manager->panoRenderer();
  return renderer.GetWorldPosition(renderer.ConversionPan(_pan), _tilt);
}

void HotSpot::GetPanTilt(float& pan, float& tilt) const {
  pan = _pan;
  tilt = _tilt;
}

void HotSpot::SetPanTilt(float pan, float tilt) {
  SetPan(pan);
  SetTilt(tilt);
}

// Outside play mode nothing happens, not even the manager is recorded. _manager must be set before
// prefab() is called, because the default template is read from it.
void HotSpot::CreateInstance(HotSpotManager& manager, engine::Transform& parent) {
  if (!manager.world().isPlaying()) return;
  _manager = &manager;
  _pano = manager.pano();
  engine::GameObject* templateObject = prefab();
  if (!templateObject) return;
  MakeInstance(*templateObject, parent);
}

HotSpotInstance& HotSpot::MakeInstance(engine::GameObject& prefab, engine::Transform& parent) {
  engine::GameObject& clone = CloneTemplate(prefab, parent, "HotSpot");
  HotSpotInstance& instance = clone.AddComponent<HotSpotInstance>();
  instance.element = this;
  _instance = &instance;
  clone.transform().SetLocalScale(_scale);
  if (!_visible) clone.SetActive(false);
  // Needs _instance, which is set above; without it UpdatePosition returns early and the clone
  // stays unplaced.
  UpdatePosition();
  InitQuickActions(clone);
  return instance;
}

// The tooltip is dropped separately because it lives on the container and would survive the
// instance. Calling this with no instance is harmless.
void HotSpot::DestroyInstance() {
  DropTooltip();
  if (_instance) _instance->world().DestroyImmediate(_instance->gameObject());
  _instance = nullptr;
}

// Runs the base wiring first, then replaces the tooltip of an earlier instance. Text, template and
// parent are all required; if one is lacking, the hotspot simply has no tooltip.
void HotSpot::InitQuickActions(engine::GameObject& target) {
  InteractiveElement::InitQuickActions(target);
  DropTooltip();
  engine::Transform* container = target.transform().parent();
  if (tooltip.empty() || !tooltipPrefab || !container) return;
  actions::HotSpotTooltipAction* made = AddTooltip(container->gameObject());
  if (!made) return;
  made->text = tooltip;
  made->tooltipPrefab = tooltipPrefab;
  _tooltip = made;
  // The listener captures a Ref and tests it, since the component may be destroyed while the
  // listener is still registered.
  _tooltipShow = OnPointerEnter.AddListener([ref = _tooltip](InteractiveElement* element) {
    if (ref) ref->Show(element);
  });
  _tooltipHide = OnPointerExit.AddListener([ref = _tooltip](InteractiveElement* element) {
    if (ref) ref->Hide(element);
  });
}

// A tooltipAction value outside the three kinds adds no component and gives null, which the caller
// takes as no tooltip.
actions::HotSpotTooltipAction* HotSpot::AddTooltip(engine::GameObject& container) {
  switch (tooltipAction) {
    case TooltipAction::UICanvas:
      return &container.AddComponent<actions::ShowTooltip>();
    case TooltipAction::textMesh:
      return &container.AddComponent<actions::ShowTextMeshTooltip>();
    case TooltipAction::multiCamera: {
      auto& multi = container.AddComponent<actions::ShowTooltipMultiCamera>();
      // The rig of the hotspot's panorama, else the scene's.
      plugins::MultiCamera* rig = container.GetComponentInParent<plugins::MultiCamera>();
      multi.multiCamera = rig ? rig : container.world().FindObjectOfType<plugins::MultiCamera>();
      return &multi;
    }
  }
  return nullptr;
}

// A tooltip component per instance ever made would pile up on the container
// as panoramas change; it goes with its instance instead.
void HotSpot::DropTooltip() {
  // Also guards the listener ids, which mean something only while _tooltip is set.
  if (!_tooltip) return;
  OnPointerEnter.RemoveListener(_tooltipShow);
  OnPointerExit.RemoveListener(_tooltipHide);
  _tooltip->world().Destroy(*_tooltip);
  _tooltip = nullptr;
}

// Recomputes the whole placement from the stored fields, so repeated calls don't add up and the
// setters can call it in any order.
void HotSpot::UpdatePosition() {
  if (!_instance || !_manager || !_manager->panoRenderer()) return;
  engine::Transform& placed = _instance->transform();
  const renderers::PanoRenderer& renderer = *_manager->panoRenderer();
  const engine::Vector3 surface = renderer.GetWorldPosition(renderer.ConversionPan(_pan), _tilt);
  const engine::Vector3 centre = _manager->transform().position();
  // 0 is the centre and 1 the surface: with the surface 10 units away, 0.95 places the hotspot at
  // 9.5 units.
  placed.SetPosition(centre + (surface - centre) * _distanceMultiplier);
  if (_lookToCenter) {
    placed.LookAt(centre + 2.0f * placed.localPosition());
    // LookAt has just overwritten the rotation, so _rotation must come after it. Multiplied on the
    // right, it turns the hotspot about its own axes after it faces outward.
    placed.SetLocalRotation(placed.localRotation() * _rotation);
  } else {
    placed.SetLocalRotation(_rotation);
  }
}

// The parent is read before the instance is given up, so the new one lands under the same
// container. If no template is found, the hotspot is left without an instance.
void HotSpot::Reinit() {
  if (!_instance) return;
  engine::Transform* parent = _instance->transform().parent();
  _instance->world().Destroy(_instance->gameObject());
  _instance = nullptr;
  DropTooltip();
  engine::GameObject* templateObject = prefab();
  if (!templateObject || !parent) return;
  MakeInstance(*templateObject, *parent);
}

// Remove may release the list's ownership, so the lock must come first: the lines after it still
// touch members.
void HotSpot::Destroy() {
  auto keep = weak_from_this().lock();  // the list may hold the last owner
  if (_manager) _manager->Remove(this);
  _prefab = nullptr;
  InteractiveElement::Destroy();
}

}  // namespace tavrel::hotspots

using tavrel::hotspots::HotSpot;
REFLECT_ENUM(HotSpot::TooltipAction, UICanvas, textMesh, multiCamera);
REFLECT_CLASS(HotSpot, tavrel::elements::InteractiveElement)
    .field("tooltip", &HotSpot::tooltip)
    .field("tooltipAction", &HotSpot::tooltipAction)
    .field("tooltipPrefab", &HotSpot::tooltipPrefab)
    .field("_lookToCenter", &HotSpot::_lookToCenter)
    .field("_pan", &HotSpot::_pan)
    .field("_tilt", &HotSpot::_tilt)
    .field("_scale", &HotSpot::_scale)
    .field("_rotation", &HotSpot::_rotation)
    .field("_distanceMultiplier", &HotSpot::_distanceMultiplier);
