#pragma once
// The on-screen compass: an arrow that keeps pointing north as the view
// turns, and buttons that turn the view to the next quarter left or right or
// back to north, optionally animated over duration seconds.
#include "engine/core/Ref.h"
#include "engine/reflect/Access.h"
#include "engine/ui/Image.h"
#include "src/viewer/UIControl.h"

namespace tavrel::controls {

class UICompassControl : public UIControl {
 public:
  engine::Ref<Pano> panoInstance;
  engine::Ref<engine::ui::Image> arrow;
  bool animated = true;
  float duration = 0.3f;
  float startPan = 0;
  float targetPan = 0;
  bool isAnim = false;
  float progress = 0;

  void RotateLeft();
  void RotateRight();
  void SetNorth();

 protected:
  Pano* GetPanoInstance() override { return panoInstance.get(); }
  void OnPanoEnabled(Pano& pano) override;
  void OnPanoDestroy(Pano& pano) override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnPanChanged(float pan);
  void ListenTo(Pano* pano);
  void StopListening();
  void TurnTo(float target);

  engine::Ref<Pano> _listened;
  engine::CallbackId _panListener = 0;
};

}  // namespace tavrel::controls
