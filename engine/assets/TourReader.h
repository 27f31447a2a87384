#pragma once
// Reads tour files into objects and resolves their references:
//   {"$ref": id}                          a data asset of the tour
//   {"$object": path, "$component": C}    an object (or its C component) of
//                                         the trees built from the same file;
//                                         the path starts at a top object's name
//   {"$file": path}                       a media file, as the type the field wants
//   {"$prefab": path, "$component": C}    the top object (or its C component) of
//                                         a template file; with "$with": {name: value},
//                                         a copy of the template whose ${name} read those values
#include <map>
#include <string>
#include <vector>

#include "engine/reflect/ReadContext.h"

namespace engine {

class AssetStore;
class GameObject;

class TourReader : public reflect::ReadContext {
 public:
  TourReader(AssetStore& store, Problems& problems) : ReadContext(problems), _store(store) {}

  // A tree built from a file, for the {"$object": path} references of that file.
  void AddTree(const std::string& file, GameObject& top) { _trees[file].push_back(&top); }

 protected:
  reflect::Resolution Resolve(const Json& reference, const reflect::ReferenceSlot& slot) override;

 private:
  reflect::Resolution ResolveObject(const Json& reference);
  reflect::Resolution ResolvePrefab(const Json& reference);
  AssetStore& _store;
  std::map<std::string, std::vector<GameObject*>> _trees;
};

// The object itself, or its component of the class named by "$component".
reflect::Resolution ComponentOf(GameObject& object, const Json& reference, std::string_view described);

}  // namespace engine
