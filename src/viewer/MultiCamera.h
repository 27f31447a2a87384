#pragma once
// Keeps the cameras of a rig in step with the viewpoint's field of view, and
// can slide each camera along its own line from its parent's origin with the
// zoom (distanceCurve: field of view to distance). The cameras are set, or
// collected from camerasContainer's hierarchy when the rig is initialised
// (at start, or at the first late update); initialising also gives every
// camera a physics ray caster when the viewpoint adds them.
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "engine/events/Signal.h"
#include "engine/reflect/Access.h"
#include "engine/render/Camera.h"
#include "src/viewer/Plugin.h"

namespace tavrel::plugins {

class MultiCamera : public Plugin {
 public:
  enum class ItemsType { manual = 0, childsOfGameObject = 1 };
  enum class InitType { Start = 0, LateUpdate = 1 };

  std::vector<engine::Ref<engine::Camera>> cameras;
  ItemsType itemsType = ItemsType::manual;
  InitType initType = InitType::Start;
  bool excludeContainer = true;
  engine::Ref<engine::GameObject> camerasContainer;
  bool updateDistance = false;
  engine::AnimationCurve distanceCurve = engine::AnimationCurve::Linear(5, 0.05f, 60, 0.5f);
  bool inited = false;

  virtual void OnFovChanged(float value);
  void UpdateDistance(engine::Camera& camera, float distance) const;

 protected:
  void OnEnableLate() override;
  void OnDisable() override;
  void Start() override;
  void LateUpdate() override;

 private:
  REFLECTED(MultiCamera);

  void InitRig();

  engine::Ref<Pano> _listened;
  engine::CallbackId _listener = 0;
};

}  // namespace tavrel::plugins
