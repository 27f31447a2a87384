#pragma once
// A direction arrow, placed by pan alone on a ring that floats in front of
// the viewer (the manager's container).
#include <string>

#include "src/interactive/IScalableElement.h"
#include "src/interactive/InteractiveElement.h"

namespace tavrel::directions {

class DirectionInstance;
class DirectionManager;

class Direction : public elements::InteractiveElement, public elements::IScalableElement {
 public:
  // Titled "Direction <n>", n being the manager's count plus one.
  Direction(float pan = 0, engine::GameObject* prefab = nullptr, DirectionManager* manager = nullptr);

  float pan() const { return _pan; }
  void SetPan(float value);
  engine::Vector3 scale() const override { return _scale; }
  void SetScale(const engine::Vector3& scale) override;
  engine::GameObject* prefab() const override;
  void SetPrefab(engine::GameObject* prefab) override;

  DirectionInstance* instance() const { return _instance.get(); }
  DirectionManager* manager() const { return _manager.get(); }

  // A direction has no tilt: it reads 0 and is ignored when set.
  void GetPanTilt(float& pan, float& tilt) const override;
  void SetPanTilt(float pan, float tilt) override;
  void Reinit() override;

  void CreateInstance(DirectionManager& manager, engine::Transform& parent);
  void DestroyInstance();
  void UpdatePosition();

 private:
  REFLECTED(Direction);
  friend class DirectionManager;

  void MakeInstance(engine::GameObject& prefab, engine::Transform& parent);

  float _pan = 0;
  engine::Vector3 _scale{1, 1, 1};
  engine::Ref<DirectionManager> _manager;
  engine::Ref<DirectionInstance> _instance;
};

}  // namespace tavrel::directions
