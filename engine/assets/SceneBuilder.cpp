/*
 * Turns a JSON description into GameObjects in a World. Build enters BuildNode, which creates the
 * object, places it, adds its components and then recurses into its children. Problems go to the
 * context and the build carries on with a default or without the faulty part; only a node that is
 * not an object yields null. Held top objects wait in _held until Activate(), which the caller
 * runs after the references are resolved.
 */
#include "engine/assets/SceneBuilder.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>

#include "engine/assets/DescribedClass.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/Serializer.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

using Scope = reflect::ReadContext::Scope;

constexpr const char* kNodeKeys[] = {"name", "active", "layer", "transform", "rect", "components", "children"};
constexpr int kLayers = 32;

// The fallback doubles as the target of the read, so it is returned unchanged when the key is
// absent.
template <class T>
T Optional(const Json& node, const char* key, T fallback, reflect::ReadContext& context) {
  if (!node.contains(key)) return fallback;
  Scope scope(context, key);
  reflect::Read(node[key], fallback, context);
  return fallback;
}

// A new component of the class, or null when the class makes no component.
std::unique_ptr<Component> CreateComponent(const reflect::ClassInfo& info) {
  std::unique_ptr<Object> made = info.Create();
  // Ownership is released only after the cast has succeeded; otherwise made still owns the object
  // and destroys it.
  if (!dynamic_cast<Component*>(made.get())) return nullptr;
  return std::unique_ptr<Component>(static_cast<Component*>(made.release()));
}

// Null means there is nothing to walk: a missing key passes silently, a value of another type is
// reported.
const Json* List(const Json& node, const char* key, reflect::ReadContext& context) {
  if (!node.contains(key)) return nullptr;
  const Json& list = node[key];
  if (list.is_array()) return &list;
  Scope scope(context, key);
  context.Expected("a list", list);
  return nullptr;
}

}  // namespace

GameObject* SceneBuilder::Build(const Json& node, Transform* parent, bool holdInactive) {
  return BuildNode(node, parent, true, holdInactive);
}

void SceneBuilder::Activate() {
  // Taken out of the member first, because SetActive runs lifecycle code, and a Build() called
  // from there may append to _held.
  auto held = std::move(_held);
  _held.clear();
  for (auto& [object, active] : held)
    if (object) object->SetActive(active);
}

void SceneBuilder::CheckKeys(const Json& node) {
  for (const auto& [key, value] : node.items()) {
    if (std::find(std::begin(kNodeKeys), std::end(kNodeKeys), key) != std::end(kNodeKeys)) continue;
    Scope scope(_context, key);
    _context.Report("unknown key \"" + key +
                    "\" of a scene object; expected name, active, layer, transform, rect, components, children");
  }
  if (node.contains("transform") && node.contains("rect")) {
    Scope scope(_context, "rect");
    _context.Report("a scene object has either a \"transform\" or a \"rect\", not both");
  }
}

GameObject* SceneBuilder::BuildNode(const Json& node, Transform* parent, bool top, bool holdInactive) {
  if (!node.is_object()) {
    _context.Expected("a scene object {\"name\", \"components\", \"children\"}", node);
    return nullptr;
  }
  std::string name = Optional<std::string>(node, "name", "GameObject", _context);
  reflect::ReadContext::ObjectScope within(_context, name);
  CheckKeys(node);
  if (name.find('/') != std::string::npos) {
    // "$object" paths join names with '/', so no path could reach this object.
    Scope scope(_context, "name");
    _context.Report("the name \"" + name + "\" holds a '/', which paths put between names: no reference can reach it");
  }
  bool active = Optional(node, "active", true, _context);
  int layer = Optional(node, "layer", 0, _context);
  // Layers 0 to 31 pass. The default 0 is in range, so node["layer"] exists whenever this branch
  // is taken.
  if (layer < 0 || layer >= kLayers) {
    Scope scope(_context, "layer");
    _context.Expected("a layer from 0 to 31", node["layer"]);
    layer = 0;
  }
  // Only the top object is held. Children get their described flag at once, as they stay inactive
  // in the hierarchy under a held parent.
  bool hold = top && holdInactive;
  GameObject& object = _world.CreateGameObject(name, parent, hold ? false : active);
  if (hold) _held.emplace_back(Ref<GameObject>(object), active);
  object.SetLayer(layer);
  _objects.push_back(&object);
  // Comes before the components, so a "rect" has already added its RectTransform when the listed
  // ones arrive.
  ReadPlacement(object, node);

  if (const Json* components = List(node, "components", _context)) {
    Scope scope(_context, "components");
    for (std::size_t i = 0; i < components->size(); ++i) {
      Scope at(_context, i);
      // A component that fails is reported and skipped; the rest of the list is still added.
      AddComponent(object, (*components)[i]);
    }
  }
  if (const Json* children = List(node, "children", _context)) {
    Scope scope(_context, "children");
    for (std::size_t i = 0; i < children->size(); ++i) {
      Scope at(_context, i);
      BuildNode((*children)[i], &object.transform(), false, holdInactive);
    }
  }
  return &object;
}

void SceneBuilder::ReadPlacement(GameObject& object, const Json& node) {
  // When both keys are present "rect" wins, and CheckKeys has already reported the clash.
  const bool rect = node.contains("rect");
  const char* key = rect ? "rect" : "transform";
  if (!node.contains(key)) return;
  Scope scope(_context, key);
  const Json& fields = node[key];
  if (!fields.is_object()) return _context.Expected("an object of " + std::string(rect ? "RectTransform" : "Transform") + " fields", fields);
  // The object already has its Transform, so the fields are read straight into it; a RectTransform
  // must first be created and added.
  if (!rect) return reflect::Registry::Instance().Of<Transform>()->ReadFields(object.transform(), fields, _context);
  const reflect::ClassInfo* info = reflect::Registry::Instance().Find("RectTransform");
  std::unique_ptr<Component> created = info ? CreateComponent(*info) : nullptr;
  if (!created) return _context.Report("UI rectangles (\"rect\") are not available in this build");
  Component& added = object.AddComponent(std::move(created));
  ++_componentCount;
  info->ReadFields(added, fields, _context);
}

void SceneBuilder::AddComponent(GameObject& object, const Json& description) {
  if (!description.is_object()) return _context.Expected("a component {\"$class\": \"Name\", ...}", description);
  const reflect::ClassInfo* info = DescribedClass(description, _context);
  if (!info) return;
  std::unique_ptr<Component> created = CreateComponent(*info);
  if (!created) {
    Scope scope(_context, "$class");
    return _context.Report("expected a component class, found " +
                           std::string(info->isAbstract() ? "the abstract class " : "the data class ") + info->name());
  }
  Component* added = nullptr;
  try {
    added = &object.AddComponent(std::move(created));
  } catch (const std::exception& refused) {  // the object does not take it (a second Pano, say)
    return _context.Report(refused.what());
  }
  // Counted only once the object has accepted it. The fields are read after that, into a component
  // already attached to its object.
  ++_componentCount;
  info->ReadFields(*added, description, _context);
}

}  // namespace engine
