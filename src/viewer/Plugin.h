#pragma once
// Base of every add-on component of the viewer. Each time it becomes active
// it finds the Pano it serves (its own object's, else the first in the scene)
// and that Pano's renderer, then runs OnEnableLate for the derived set-up.
#include "engine/core/Ref.h"
#include "engine/events/Signal.h"
#include "engine/scene/World.h"

namespace tavrel {

class Pano;
namespace renderers {
class PanoRenderer;
}

class Plugin : public engine::Component {
 public:
  // App-wide: raised with each plug-in when it starts.
  static engine::Signal<Plugin&>& OnPluginStarted(engine::World& world = engine::World::Current());

  Pano* pano() const { return _pano.get(); }
  renderers::PanoRenderer* panoRenderer() const { return _panoRenderer.get(); }

 protected:
  // The activation step; derived plug-ins set themselves up in OnEnableLate.
  void OnEnable() final;
  void Start() override;

  // The Pano on the plug-in's own object; on-screen controls name theirs.
  virtual Pano* GetPanoInstance();
  virtual void OnEnableLate() {}

  // Serve this viewpoint (and its renderer) from now on.
  void Serve(Pano* pano);

  engine::Ref<Pano> _pano;
  engine::Ref<renderers::PanoRenderer> _panoRenderer;
};

}  // namespace tavrel
