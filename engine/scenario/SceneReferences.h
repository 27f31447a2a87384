#pragma once
// The tour format's references, {"$object": path, "$component": class} and
// {"$ref": id} (also {"$file"} and {"$prefab"} inside values), looked up in
// the running World rather than in one file: paths start at a root object's
// name and reach inactive objects too. Values read through it (a field set,
// a method's argument) resolve their references the same way.
#include <string>

#include "engine/reflect/ReadContext.h"
#include "engine/reflect/WriteContext.h"

namespace engine {

class AssetStore;
class GameObject;

class SceneReferences : public reflect::ReadContext {
 public:
  SceneReferences(AssetStore& store, Problems& problems) : ReadContext(problems), _store(store) {}

  // The object a reference names, or what is wrong.
  reflect::Resolution Find(const Json& reference);

 protected:
  reflect::Resolution Resolve(const Json& reference, const reflect::ReferenceSlot& slot) override;

 private:
  AssetStore& _store;
};

// Writes references in the forms SceneReferences reads, so that dumps and
// expectations show (and compare) them as a script writes them.
class SceneReferenceWriter : public reflect::WriteContext {
 public:
  explicit SceneReferenceWriter(const AssetStore& store) : _store(store) {}
  Json WriteReference(const Object* target) override;

 private:
  const AssetStore& _store;
};

// "Canvas/PoiView": the names from the root down.
std::string PathOf(const GameObject& object);

}  // namespace engine
