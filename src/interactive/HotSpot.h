#pragma once
// An element placed at any pan and tilt. Its scene instance sits on the line
// from the panorama's centre to the renderer's surface point, at
// distanceMultiplier of the way (just inside the mesh by default), facing
// away from the centre.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "src/interactive/IScalableElement.h"
#include "src/interactive/InteractiveElement.h"

namespace tavrel::hotspots {

class HotSpotInstance;
class HotSpotManager;
}  // namespace tavrel::hotspots
namespace tavrel::actions {
class HotSpotTooltipAction;
}
namespace tavrel::hotspots {

class HotSpot : public elements::InteractiveElement, public elements::IScalableElement {
 public:
  enum class TooltipAction : std::int32_t { UICanvas = 0, textMesh = 1, multiCamera = 2 };

  // Titled "HotSpot <n>", n being the manager's count plus one.
  HotSpot(float pan = 0, float tilt = 0, engine::GameObject* prefab = nullptr, HotSpotManager* manager = nullptr);

  std::string tooltip;
  // Also the text of the tooltip wired to the instance (a change of language).
  void SetTooltip(std::string text);
  TooltipAction tooltipAction = TooltipAction::UICanvas;
  engine::Ref<engine::GameObject> tooltipPrefab;

  float distanceMultiplier() const { return _distanceMultiplier; }
  void SetDistanceMultiplier(float value);
  bool lookToCenter() const { return _lookToCenter; }
  void SetLookToCenter(bool value);
  float pan() const { return _pan; }
  void SetPan(float value);
  float tilt() const { return _tilt; }
  void SetTilt(float value);
  engine::Vector3 scale() const override { return _scale; }
  void SetScale(const engine::Vector3& scale) override;
  const engine::Quaternion& rotation() const { return _rotation; }
  void SetRotation(const engine::Quaternion& rotation);

  engine::GameObject* prefab() const override;
  // Replaces the instance at once (none: the hotspot keeps no instance).
  void SetPrefab(engine::GameObject* prefab) override;
  void SetTitle(std::string title) override;
  void SetVisible(bool visible) override;

  HotSpotInstance* instance() const { return _instance.get(); }
  HotSpotManager* manager() const { return _manager.get(); }
  engine::Vector2 GetScreenPosition(engine::Camera* camera) const;
  // The same point with its distance in front of the camera as z (below 0:
  // behind it). The viewpoint's camera when none is given.
  engine::Vector3 ScreenPoint(engine::Camera* camera = nullptr) const;
  engine::Vector3 screenPosition() const;
  engine::Vector3 worldPosition() const;

  void GetPanTilt(float& pan, float& tilt) const override;
  void SetPanTilt(float pan, float tilt) override;
  void Reinit() override;
  // The quick actions of every element, then the tooltip: with a tooltip
  // text and template, the tooltipAction kind on the container (target's
  // parent), shown on pointer enter and hidden on pointer exit. It goes with
  // the instance it was made for.
  void InitQuickActions(engine::GameObject& target) override;
  // Leaves the manager for good (the instance goes at once).
  void Destroy() override;

  // Made by the manager: the scene instance under parent, placed.
  void CreateInstance(HotSpotManager& manager, engine::Transform& parent);
  void DestroyInstance();
  void UpdatePosition();

 private:
  REFLECTED(HotSpot);
  friend class HotSpotManager;

  HotSpotInstance& MakeInstance(engine::GameObject& prefab, engine::Transform& parent);
  actions::HotSpotTooltipAction* AddTooltip(engine::GameObject& container);
  void DropTooltip();

  bool _lookToCenter = true;
  float _pan = 0;
  float _tilt = 0;
  engine::Vector3 _scale{1, 1, 1};
  engine::Quaternion _rotation = engine::Quaternion::identity();
  float _distanceMultiplier = 0.95f;
  engine::Ref<HotSpotInstance> _instance;
  engine::Ref<HotSpotManager> _manager;
  engine::Ref<actions::HotSpotTooltipAction> _tooltip;
  engine::CallbackId _tooltipShow = 0, _tooltipHide = 0;
};

}  // namespace tavrel::hotspots
