#pragma once
// What the renderer draws in one World: the enabled cameras and mesh
// renderers, in the order they were enabled. The components keep it current.
#include <algorithm>
#include <vector>

#include "engine/scene/World.h"

namespace engine {

class Camera;
class MeshRenderer;

struct RenderScene {
  static RenderScene& Of(World& world) { return world.State<RenderScene>(); }

  template <class T>
  static void Remove(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
  }

  std::vector<Camera*> cameras;
  std::vector<MeshRenderer*> renderers;
};

}  // namespace engine
