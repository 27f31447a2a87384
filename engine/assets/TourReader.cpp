/*
 * Turns one JSON reference from a tour file into an object, or into a message saying why it
 * cannot. Resolve sorts the JSON by its form key through FormOf, then asks the asset store for
 * ids, media and templates, or searches the trees that AddTree filed under the current file.
 * Object and template references end in ComponentOf, which swaps the object for one of its
 * components when the reference names a class. A tree has to be added before references into it
 * are resolved.
 */
#include "engine/assets/TourReader.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/DescribedClass.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

constexpr const char* kReferenceForms =
    "a reference {\"$ref\": id}, {\"$object\": path}, {\"$file\": path} or {\"$prefab\": path, \"$with\": {...}}";

// The single form key of a reference, or empty when the JSON is no reference.
std::string FormOf(const Json& reference) {
  if (!reference.is_object()) return {};
  std::string form;
  for (const auto& [key, value] : reference.items()) {
    if (key == "$component" || key == "$with") continue;
    // A second key or a value that is not a string disqualifies the whole JSON: with both "$ref"
    // and "$file" present, the loop gives up at whichever comes second.
    if (!form.empty() || !value.is_string()) return {};
    form = key;
  }
  bool component = reference.contains("$component");
  if (component && (form != "$object" && form != "$prefab")) return {};
  if (component && !reference["$component"].is_string()) return {};
  // A template made with values of its own: {"$prefab": path, "$with": {"name": value}}.
  if (reference.contains("$with") && (form != "$prefab" || !reference["$with"].is_object())) return {};
  if (form != "$ref" && form != "$object" && form != "$file" && form != "$prefab") return {};
  return form;
}

reflect::Resolution Unresolved(std::string message) { return {nullptr, "unresolved reference: " + message}; }

// Splits "lobby/door" into the top name "lobby" and the rest "door", which Find looks up below
// that top. Tops may share a name: when one lacks the rest of the path, the search goes on to the
// next.
GameObject* FindInTrees(const std::vector<GameObject*>& tops, std::string_view path) {
  auto slash = path.find('/');
  std::string_view topName = path.substr(0, slash);
  for (GameObject* top : tops) {
    if (top->destroyed() || top->name() != topName) continue;
    if (slash == std::string_view::npos) return top;
    if (Transform* found = top->transform().Find(path.substr(slash + 1))) return &found->gameObject();
  }
  return nullptr;
}

}  // namespace

reflect::Resolution ComponentOf(GameObject& object, const Json& reference, std::string_view described) {
  if (!reference.contains("$component")) return {&object, ""};
  std::string className = reference["$component"].get<std::string>();
  std::string error;
  const reflect::ClassInfo* info = ClassNamed(className, error);
  if (!info) return {nullptr, error};
  // The first live component that the class accepts wins, so with two matches their order in the
  // object decides.
  for (const auto& component : object.components())
    if (!component->destroyed() && info->CastObject(*component)) return {component.get(), ""};
  return Unresolved(std::string(described) + " has no " + info->name() + " component");
}

reflect::Resolution TourReader::Resolve(const Json& reference, const reflect::ReferenceSlot& slot) {
  std::string form = FormOf(reference);
  if (form.empty()) return {nullptr, "expected " + std::string(kReferenceForms) + ", found " + DescribeJson(reference)};
  // FormOf has already made sure that this value is a string, so get cannot throw here.
  const std::string target = reference[form].get<std::string>();
  if (form == "$ref") {
    if (Object* asset = _store.Find(target)) return {asset, ""};
    // An id in a file still to be parsed is no error: the message stays empty and the third member
    // is set instead.
    if (_store.InUnparsedFile(target)) return {nullptr, "", true};
    return Unresolved("no asset has the id \"" + target + "\"");
  }
  if (form == "$object") return ResolveObject(reference);
  if (form == "$prefab") return ResolvePrefab(reference);
  std::string error;
  Media* media = _store.LoadMedia(target, slot.type, error);
  return {media, error};
}

reflect::Resolution TourReader::ResolveObject(const Json& reference) {
  const std::string path = reference["$object"].get<std::string>();
  // Uses find because operator[] would add an empty entry for a file without trees.
  auto trees = _trees.find(file());
  GameObject* object = trees == _trees.end() ? nullptr : FindInTrees(trees->second, path);
  if (!object) return Unresolved("no object at \"" + path + "\" in " + (file().empty() ? "this file" : file()));
  return ComponentOf(*object, reference, "\"" + path + "\"");
}

reflect::Resolution TourReader::ResolvePrefab(const Json& reference) {
  const std::string path = reference["$prefab"].get<std::string>();
  std::string error;
  GameObject* root = _store.Prefab(path, *this, error, reference.value("$with", Json::object()));
  if (!root) return {nullptr, error};
  return ComponentOf(*root, reference, "the template \"" + path + "\"");
}

}  // namespace engine
