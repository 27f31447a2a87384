/*
 * Turns references from scripts into live objects and objects back into references. Find handles
 * asset ids and scene paths; Resolve, used for references inside values, passes those two on to
 * Find and adds media files and templates. SceneReferenceWriter goes the other way and builds its
 * paths with PathOf. Scene paths are searched in the World on each call, so a result reflects the
 * scene at that moment.
 */
#include "engine/scenario/SceneReferences.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/TourReader.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// Splits at the first slash: for "Canvas/PoiView" the root must be called "Canvas", and "PoiView"
// is looked up below it. Roots may share a name, so when one lacks the child the search goes on to
// the next. Destroyed roots are skipped. The World keeps ownership of the result.
GameObject* FindInWorld(const World& world, std::string_view path) {
  auto slash = path.find('/');
  for (const auto& root : world.roots()) {
    if (root->destroyed() || root->name() != path.substr(0, slash)) continue;
    if (slash == std::string_view::npos) return root.get();
    if (Transform* found = root->transform().Find(path.substr(slash + 1))) return &found->gameObject();
  }
  return nullptr;
}

}  // namespace

std::string PathOf(const GameObject& object) {
  Transform* parent = object.transform().parent();
  return parent ? PathOf(parent->gameObject()) + "/" + object.name() : object.name();
}

// Expects a checked reference: a string under "$ref" or, failing that, under "$object". The types
// are not tested again here.
reflect::Resolution SceneReferences::Find(const Json& reference) {
  if (reference.contains("$ref")) {
    const std::string id = reference["$ref"].get<std::string>();
    if (Object* asset = _store.Find(id)) return {asset, ""};
    return {nullptr, "no asset has the id \"" + id + "\""};
  }
  const std::string path = reference["$object"].get<std::string>();
  GameObject* object = FindInWorld(_store.world(), path);
  if (!object) return {nullptr, "no scene object at \"" + path + "\""};
  return ComponentOf(*object, reference, "\"" + path + "\"");
}

// Values reach this without the script reader's check of references, so the form is tested before
// Find reads the strings. Failures come back as text in the Resolution.
reflect::Resolution SceneReferences::Resolve(const Json& reference, const reflect::ReferenceSlot& slot) {
  bool known = reference.is_object() && reference.size() <= 2 &&
               ((reference.contains("$object") && reference["$object"].is_string()) ||
                (reference.contains("$ref") && reference["$ref"].is_string() && reference.size() == 1));
  if (known) return Find(reference);
  if (reference.is_object() && reference.contains("$file") && reference["$file"].is_string()) {
    std::string error;
    Media* media = _store.LoadMedia(reference["$file"].get<std::string>(), slot.type);
    if (!media) error = "cannot read \"" + reference["$file"].get<std::string>() + "\" as " + slot.typeName;
    return {media, error};
  }
  if (reference.is_object() && reference.contains("$prefab") && reference["$prefab"].is_string()) {
    const std::string path = reference["$prefab"].get<std::string>();
    GameObject* root = _store.Prefab(path);
    if (!root) return {nullptr, "no template \"" + path + "\""};
    return ComponentOf(*root, reference, "the template \"" + path + "\"");
  }
  return {nullptr, "expected a reference {\"$object\": path}, {\"$ref\": id}, {\"$file\": path} or {\"$prefab\": path}, found " +
                       DescribeJson(reference)};
}

// The order of the tests matters: an object with an asset id is written as "$ref" even if it is
// also media, a game object or a component. Null becomes JSON null, and a component the registry
// does not know is written with its TypeName.
Json SceneReferenceWriter::WriteReference(const Object* target) {
  if (!target) return nullptr;
  if (const std::string* id = _store.IdOf(*target)) return {{"$ref", *id}};
  if (auto* media = dynamic_cast<const Media*>(target)) return {{"$file", media->path()}};
  if (auto* object = dynamic_cast<const GameObject*>(target)) return {{"$object", PathOf(*object)}};
  if (auto* component = dynamic_cast<const Component*>(target)) {
    const reflect::ClassInfo* info = reflect::Registry::Instance().ClassOf(*component);
    return {{"$object", PathOf(component->gameObject())}, {"$component", info ? info->name() : target->TypeName()}};
  }
  return WriteContext::WriteReference(target);
}

}  // namespace engine
