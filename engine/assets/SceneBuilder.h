#pragma once
// Builds scene-object trees from their descriptions:
//   {"name", "active", "layer", "transform" | "rect", "components": [...], "children": [...]}
// The top object of each tree starts inactive, so nothing runs while the tree
// is incomplete; once the context has resolved every reference, Activate()
// sets each top object active as described and the lifecycle runs.
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/ReadContext.h"

namespace engine {

class GameObject;
class Transform;
class World;

class SceneBuilder {
 public:
  SceneBuilder(World& world, reflect::ReadContext& context) : _world(world), _context(context) {}

  // Builds a tree under parent (null: a root of the World); null when the
  // description is not an object. holdInactive: start the top object inactive
  // until Activate() (not needed under an inactive parent).
  GameObject* Build(const Json& node, Transform* parent, bool holdInactive = true);
  void Activate();

  // Every object built, depth first, parents before children.
  const std::vector<GameObject*>& objects() const { return _objects; }
  // Components added from "components" lists ("rect" included).
  std::size_t componentCount() const { return _componentCount; }

 private:
  GameObject* BuildNode(const Json& node, Transform* parent, bool top, bool holdInactive);
  void CheckKeys(const Json& node);
  void ReadPlacement(GameObject& object, const Json& node);
  void AddComponent(GameObject& object, const Json& description);

  World& _world;
  reflect::ReadContext& _context;
  std::vector<GameObject*> _objects;
  std::vector<std::pair<Ref<GameObject>, bool>> _held;  // top objects and their described active flag
  std::size_t _componentCount = 0;
};

}  // namespace engine
