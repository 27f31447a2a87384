#include "src/viewer/PanoControl.h"

#include "engine/reflect/Reflect.h"
#include "src/viewer/Pano.h"

namespace tavrel::controls {

namespace {
struct ControlState {
  engine::Signal<PanoControl&> started;
  engine::Ref<PanoControl> exclusive;
};
}  // namespace

engine::Signal<PanoControl&>& PanoControl::OnControlStarted(engine::World& world) {
  return world.State<ControlState>().started;
}

engine::Ref<PanoControl>& PanoControl::exclusiveControl(engine::World& world) {
  return world.State<ControlState>().exclusive;
}

// The renderer follows the viewpoint too: the angles under the pointer must
// come from the panorama being turned.
void PanoControl::OnPanoEnabled(Pano& pano) { Serve(&pano); }

void PanoControl::Start() {
  Plugin::Start();
  _panoEnabledListener = Pano::OnPanoEnabled(world()).Add([this](Pano& pano) { OnPanoEnabled(pano); });
  OnControlStarted(world())(*this);
}

void PanoControl::OnDestroy() { Pano::OnPanoEnabled(world()).Remove(_panoEnabledListener); }

}  // namespace tavrel::controls

REFLECT_CLASS(tavrel::controls::PanoControl, tavrel::Plugin);
