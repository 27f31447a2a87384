/*
 * Clones an object tree by writing it to a JSON description and building a new tree from that.
 * TreeWriter first numbers the objects and their copyable components, then describes them,
 * replacing each reference with those numbers or with an instance id. TreeReader builds the
 * objects and turns the numbers back into pointers, so both sides must count nodes and component
 * slots alike. Copy runs the two in sequence, and both public functions end in it.
 */
#include "engine/assets/Instantiate.h"

#include <map>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/assets/SceneBuilder.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// Writes a tree as a scene description whose references into the tree name
// nodes by depth-first index ({"$node": i, "$component": k}) and whose other
// references name the object itself ({"$instance": id}).
class TreeWriter : public reflect::WriteContext {
 public:
  // Indexing the whole tree before anything is described lets a field refer to a node that is
  // written later.
  explicit TreeWriter(const GameObject& top) { Index(top); }

  Json WriteReference(const Object* target) override {
    if (!target) return nullptr;
    if (auto node = _nodes.find(target); node != _nodes.end()) return Json{{"$node", node->second}};
    if (auto component = _components.find(target); component != _components.end())
      return Json{{"$node", component->second.first}, {"$component", component->second.second}};
    // Also reached by a component of the tree that Copied left out: it has no slot, so the copy's
    // reference leads to the original component.
    _outside.emplace(target->instanceId(), Ref<Object>(const_cast<Object*>(target)));
    return Json{{"$instance", target->instanceId()}};
  }

  Json Describe(const GameObject& object) {
    Json node = {{"name", object.name()}, {"active", object.activeSelf()}, {"layer", object.layer()}};
    Json components = Json::array();
    for (const Component* component : _copied.at(&object)) {
      const reflect::ClassInfo* info = reflect::Registry::Instance().ClassOf(*component);
      Json fields = info->WriteFields(*component, *this);
      // A plain Transform goes under its own key without "$class"; a transform of another
      // registered class is listed among the components with its class name.
      if (component == &object.transform() && info == reflect::Registry::Instance().Of<Transform>()) {
        node["transform"] = std::move(fields);
      } else {
        fields["$class"] = info->name();
        components.push_back(std::move(fields));
      }
    }
    node["components"] = std::move(components);
    Json children = Json::array();
    for (const auto& child : object.children())
      if (!child->destroyed()) children.push_back(Describe(*child));
    node["children"] = std::move(children);
    return node;
  }

  const std::map<std::uint64_t, Ref<Object>>& outside() const { return _outside; }

  // Where a component of the tree is among its object's copied components.
  std::optional<std::size_t> SlotOf(const Component& component) const {
    auto found = _components.find(&component);
    if (found == _components.end()) return std::nullopt;
    return found->second.second;
  }

 private:
  // The components a copy gets, in order; the transform first.
  static std::vector<const Component*> Copied(const GameObject& object) {
    std::vector<const Component*> copied;
    for (const auto& component : object.components()) {
      if (component->destroyed()) continue;
      const Component& copiedComponent = *component;
      const reflect::ClassInfo* info = reflect::Registry::Instance().ClassOf(copiedComponent);
      // The registered type must be exactly the component's own. A skipped component takes no
      // slot: with a transform, an unregistered component and a third one, the third gets slot 1,
      // its place in the copy.
      if (!info || info->type() != std::type_index(typeid(copiedComponent))) {
        LogWarning("Instantiate : the component " + component->TypeName() + " of \"" + object.name() +
                   "\" is not registered and is not copied");
        continue;
      }
      copied.push_back(component.get());
    }
    return copied;
  }

  // Numbers are given before descending, so a root with children B and D, where B has a child C,
  // yields root 0, B 1, C 2, D 3. Destroyed children get no number, and Describe must skip the
  // same ones to keep the numbering aligned.
  void Index(const GameObject& object) {
    std::size_t node = _nodes.size();
    _nodes.emplace(&object, node);
    std::size_t slot = 0;
    auto& copied = _copied[&object] = Copied(object);
    for (const Component* component : copied) _components.emplace(component, std::make_pair(node, slot++));
    for (const auto& child : object.children())
      if (!child->destroyed()) Index(*child);
  }

  std::map<const Object*, std::size_t> _nodes;
  std::map<const Object*, std::pair<std::size_t, std::size_t>> _components;
  std::map<const GameObject*, std::vector<const Component*>> _copied;
  std::map<std::uint64_t, Ref<Object>> _outside;
};

// Builds the description back, resolving its references into the new tree.
class TreeReader : public reflect::ReadContext {
 public:
  TreeReader(World& world, Problems& problems, const std::map<std::uint64_t, Ref<Object>>& outside)
      : ReadContext(problems), builder(world, *this), _outside(outside) {}

  SceneBuilder builder;

 protected:
  // Instance ids are looked up in the writer's outside map; node and slot numbers index the
  // builder's objects and their components, with a range check on each. An id not in the map
  // resolves to null without an error text.
  reflect::Resolution Resolve(const Json& reference, const reflect::ReferenceSlot&) override {
    if (reference.contains("$instance")) {
      auto found = _outside.find(reference["$instance"].get<std::uint64_t>());
      return {found == _outside.end() ? nullptr : found->second.get(), ""};
    }
    const auto& objects = builder.objects();
    auto node = reference["$node"].get<std::size_t>();
    if (node >= objects.size()) return {nullptr, "a copied reference points past the copy"};
    if (!reference.contains("$component")) return {objects[node], ""};
    auto slot = reference["$component"].get<std::size_t>();
    const auto& components = objects[node]->components();
    if (slot >= components.size()) return {nullptr, "a copied reference points past the copy's components"};
    return {components[slot].get(), ""};
  }

 private:
  const std::map<std::uint64_t, Ref<Object>>& _outside;
};

GameObject& Copy(TreeWriter& writer, const GameObject& original, Transform* parent) {
  Json description = writer.Describe(original);
  Problems problems;
  // The reader keeps a reference to the writer's outside map, which Describe has filled by now, so
  // the writer must outlive it.
  TreeReader reader(original.world(), problems, writer.outside());
  GameObject& copy = *reader.builder.Build(description, parent);
  reader.Finish();
  // Registered fields always read back; a problem here is a fault of a registration.
  for (const Problem& problem : problems) LogError("Instantiate : \"" + original.name() + "\": " + problem.ToString());
  // Activation comes last, after Finish, so that the objects do not start running before reading
  // has ended.
  reader.builder.Activate();
  return copy;
}

}  // namespace

GameObject& Instantiate(const GameObject& original, Transform* parent) {
  TreeWriter writer(original);
  return Copy(writer, original, parent);
}

// The slot is found before copying, so an unregistered component throws with nothing built. Its
// object is the top of the copied tree, which is why the same slot on the returned object is the
// match.
Component& InstantiateComponent(const Component& original, Transform* parent) {
  TreeWriter writer(original.gameObject());
  std::optional<std::size_t> slot = writer.SlotOf(original);
  if (!slot) throw std::invalid_argument("Instantiate : the component " + original.TypeName() + " is not registered");
  return *Copy(writer, original.gameObject(), parent).components()[*slot];
}

}  // namespace engine
