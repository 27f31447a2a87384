/*
 * Connects a plug-in to a Pano and its renderer on each activation, and announces its start
 * through a signal kept per world.
 */
#include "src/viewer/Plugin.h"

#include "engine/reflect/Reflect.h"
#include "src/viewer/Pano.h"
#include "src/viewer/PanoRenderer.h"

namespace tavrel {

namespace {
struct PluginEvents {
  engine::Signal<Plugin&> started;
};
}  // namespace

engine::Signal<Plugin&>& Plugin::OnPluginStarted(engine::World& world) { return world.State<PluginEvents>().started; }

void Plugin::OnEnable() {
  Pano* found = GetPanoInstance();
  if (!found) found = world().FindObjectOfType<Pano>();
  // Serve precedes OnEnableLate so that derived set-up can already use both references; each is
  // null when nothing was found.
  Serve(found);
  OnEnableLate();
}

void Plugin::Start() { OnPluginStarted(world())(*this); }

Pano* Plugin::GetPanoInstance() { return GetComponent<Pano>(); }

void Plugin::Serve(Pano* pano) {
  _pano = pano;
  _panoRenderer = pano ? pano->GetComponent<renderers::PanoRenderer>() : nullptr;
}

}  // namespace tavrel

REFLECT_CLASS(tavrel::Plugin, engine::Component);
