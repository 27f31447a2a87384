#pragma once
// A transition drawn as a full-screen overlay: an object named containerName
// under the screen's canvas (made, with an event system, when the scene has
// none), first among its siblings when underUI so the rest of the interface
// stays on top. The overlay lives until the root of the transition tree
// finishes, or until the transition's own object goes, whichever comes first.
#include <string>

#include "src/interactive/transitions/TimeBasedTransition.h"

namespace engine::ui {
class Canvas;
class Graphic;
}  // namespace engine::ui

namespace tavrel::transitions {

class UITransition : public TimeBasedTransition {
 public:
  bool underUI = true;
  float sizeMultiplier = 1;

  virtual std::string containerName() const = 0;

  void Dispose() override;
  void Init() override;
  void Process() override;

 protected:
  // Covers the screen with the graphic (on a world-space canvas: a plane one
  // unit in front of the camera).
  void FitToScreen(engine::ui::Graphic& graphic);
  // Disposes when the root of the tree finishes (the overlays of a tree go together).
  void DisposeWithRoot();
  void OnDestroy() override;

  engine::Ref<engine::GameObject> displayGameObject;

 private:
  REFLECTED(UITransition);

  void FitToCamera();

  engine::Ref<engine::ui::Canvas> _canvas;
  engine::Ref<engine::ui::Graphic> _graphic;
};

}  // namespace tavrel::transitions
