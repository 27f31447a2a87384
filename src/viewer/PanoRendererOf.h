#pragma once
// The generic layer over PanoRenderer (written PanoRenderer<T> elsewhere; C++
// cannot give a template the name of a class): a factory that makes a
// panorama scene object carrying a T, and so its Pano.
#include "src/viewer/Pano.h"
#include "src/viewer/PanoRenderer.h"

namespace tavrel::renderers {

template <class T>
class PanoRendererOf : public PanoRenderer {
 public:
  // A new scene object "Panorama" with a T (which brings its Pano). The mesh
  // is made when the T starts.
  static T& CreatePanoInstance(engine::World& world = engine::World::Current()) {
    engine::GameObject& object = world.CreateGameObject("Panorama");
    T& renderer = object.AddComponent<T>();
    if (Pano* viewpoint = renderer.pano()) viewpoint->UpdateRotation();
    return renderer;
  }
};

}  // namespace tavrel::renderers
