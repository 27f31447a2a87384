#pragma once
// The list of a panorama's direction arrows. Their container ("Directions")
// floats externalRadius ahead of the viewer, verticalOffset lower, following
// the view; each arrow sits internalRadius from it towards its pan.
#include <memory>

#include "engine/events/Signal.h"
#include "engine/reflect/Access.h"
#include "src/interactive/Direction.h"
#include "src/interactive/DirectionGlobalActions.h"
#include "src/interactive/InteractiveElementList.h"

namespace tavrel::directions {

class DirectionManager : public elements::InteractiveElementList<Direction> {
 public:
  Direction& Create(float pan, engine::GameObject* prefab = nullptr);

  float externalRadius() const { return _externalRadius; }
  void SetExternalRadius(float value);
  float internalRadius() const { return _internalRadius; }
  void SetInternalRadius(float value);
  float verticalOffset() const { return _verticalOffset; }
  void SetVerticalOffset(float value);
  engine::Transform* container() const { return _container.get(); }

  void UpdatePosition();

  engine::Ref<DirectionGlobalActions> globalActions;

 protected:
  void OnEnableLate() override;
  void Start() override;
  void OnDestroy() override;
  void Attach(Direction& item) override;
  void DestroyInstance(Direction& item) override;

 private:
  REFLECTED(DirectionManager);

  void OnPanoChanged(float);
  void StopListening();

  float _externalRadius = 3;
  float _internalRadius = 1;
  float _verticalOffset = -1;
  engine::Ref<engine::Transform> _container;
  engine::Ref<Pano> _listenedPano;
  engine::CallbackId _panListener = 0;
  engine::CallbackId _tiltListener = 0;
};

}  // namespace tavrel::directions
