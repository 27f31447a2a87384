/*
 * Connects a control to the world's viewpoint-destroyed event from Start to OnDestroy, and can
 * destroy the control's object along with its viewpoint.
 */
#include "src/viewer/UIControl.h"

#include "engine/reflect/Reflect.h"
#include "src/viewer/Pano.h"

namespace tavrel::controls {

void UIControl::Start() {
  PanoControl::Start();
  _panoDestroyListener = Pano::OnPanoDestroy(world()).Add([this](Pano& pano) { OnPanoDestroy(pano); });
}

void UIControl::OnDestroy() {
  PanoControl::OnDestroy();
  // The handler captures this, so it must not outlive the control.
  Pano::OnPanoDestroy(world()).Remove(_panoDestroyListener);
}

void UIControl::OnPanoDestroy(Pano& destroyed) {
  // The event covers other viewpoints too, hence the comparison.
  if (&destroyed == pano() && destroyWithPanorama) world().Destroy(gameObject());
}

}  // namespace tavrel::controls

using tavrel::controls::UIControl;
REFLECT_CLASS(UIControl, tavrel::controls::PanoControl).field("destroyWithPanorama", &UIControl::destroyWithPanorama);
