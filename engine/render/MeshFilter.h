#pragma once
// Gives its scene object a mesh for the mesh renderer beside it to draw.
#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshFilter : public Component {
 public:
  Mesh* mesh() const { return _mesh.get(); }
  void SetMesh(Ref<Mesh> mesh) { _mesh = mesh; }

 private:
  Ref<Mesh> _mesh;
};

}  // namespace engine
