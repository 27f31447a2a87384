/*
 * Answers what sizes a rectangle asks for and runs the layout passes over a tree. A rebuild
 * gathers the active objects' layout components once, keeps them with the world's tree state, and
 * makes that tree current for the thread while the passes run. Size questions asked by controllers
 * during a pass are then answered from the gathered lists; others look the components up on the
 * object. Both ways end in Choose, so they follow the same rules.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/reflect/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutElement.h"

namespace engine::ui::LayoutUtility {

namespace {

using Property = float (ILayoutElement::*)() const;
using Element = std::pair<ILayoutElement*, Component*>;

// Per property, the highest priority with an opinion wins, the largest value among equals.
float Choose(const Element* begin, const Element* end, Property property, float fallback) {
  // The fallback stands only until an element reports. Reports of 50 at priority 0, then 30 and 40
  // at priority 1, give 40: the first 1 displaces the 50, the second is an equal and the larger
  // wins.
  float value = fallback;
  int priority = -1;
  for (const Element* element = begin; element != end; ++element) {
    if (!element->second->isActiveAndEnabled()) continue;
    float reported = (element->first->*property)();
    // Negative means no opinion, so the element does not claim its priority either. Zero is an
    // opinion and can displace a larger value of lower priority.
    if (reported < 0) continue;
    int elementPriority = element->first->layoutPriority();
    if (elementPriority > priority) {
      priority = elementPriority;
      value = reported;
    } else if (elementPriority == priority) {
      value = std::max(value, reported);
    }
  }
  return value;
}

std::vector<Element> ElementsOf(const GameObject& object) {
  std::vector<Element> elements;
  for (ILayoutElement* element : object.GetComponents<ILayoutElement>())
    if (auto* component = dynamic_cast<Component*>(element)) elements.emplace_back(element, component);
  return elements;
}

// The tree's active objects with what the layout passes call on them, found
// once rather than once per pass and per question: each is a component
// lookup by interface, a cast per component.
struct LayoutTree {
  // Half-open index ranges into the two shared lists below. Indices stay right when those vectors
  // grow during gathering, where pointers would not.
  struct Node {
    std::size_t elementsBegin, elementsEnd, controllersBegin, controllersEnd;
  };
  std::vector<Node> nodes;  // in pre-order: parents before their children
  std::vector<std::size_t> postOrder;  // children before their parent
  std::unordered_map<const GameObject*, std::size_t> nodeOf;
  std::vector<Element> elements;
  std::vector<std::pair<ILayoutController*, Component*>> controllers;  // per node, self-controllers first

  explicit LayoutTree(const GameObject& top) { Gather(top); }

  void Gather(const GameObject& object) {
    // An inactive object ends the descent, so nothing below it gets a node.
    if (!object.activeInHierarchy()) return;
    const std::size_t index = nodes.size();
    Node node{elements.size(), 0, controllers.size(), 0};
    for (const Element& element : ElementsOf(object)) elements.push_back(element);
    for (ILayoutController* controller : object.GetComponents<ILayoutController>())
      if (auto* component = dynamic_cast<Component*>(controller)) controllers.emplace_back(controller, component);
    // Sorts this object's own controllers only, as the range starts where the object's entries do
    // and its children are not gathered yet. Self-controllers thus set their own rectangle before
    // a group on the same object arranges children inside it; the stable partition keeps component
    // order otherwise.
    std::stable_partition(controllers.begin() + static_cast<std::ptrdiff_t>(node.controllersBegin), controllers.end(),
                          [](const auto& c) { return dynamic_cast<ILayoutSelfController*>(c.first) != nullptr; });
    node.elementsEnd = elements.size();
    node.controllersEnd = controllers.size();
    nodes.push_back(node);
    nodeOf.emplace(&object, index);
    // The ranges must be closed and the node stored before this: the children append to the same
    // lists, and their entries would otherwise fall into the parent's ranges. Storing the node
    // before the descent and its index after it is what yields the two orders.
    for (const auto& child : object.children()) Gather(*child);
    postOrder.push_back(index);
  }

  // Null for an object that was inactive or outside the tree when gathered; the free Read then
  // falls back to a direct lookup.
  const Node* NodeOf(const GameObject& object) const {
    auto found = nodeOf.find(&object);
    return found == nodeOf.end() ? nullptr : &nodes[found->second];
  }

  // Only the list of components is kept, never their values or enabled state. Choose asks for both
  // at each reading, so a component switched on or off counts without a new gathering.
  float Read(const Node& node, Property property, float fallback) const {
    return Choose(elements.data() + node.elementsBegin, elements.data() + node.elementsEnd, property, fallback);
  }

  template <class Method>
  void CallElements(const Node& node, Method method) const {
    // Enabled state is checked just before each call, so a component disabled earlier in the same
    // pass is skipped.
    for (std::size_t i = node.elementsBegin; i < node.elementsEnd; ++i)
      if (elements[i].second->isActiveAndEnabled()) (elements[i].first->*method)();
  }

  template <class Method>
  void CallControllers(const Node& node, Method method) const {
    for (std::size_t i = node.controllersBegin; i < node.controllersEnd; ++i)
      if (controllers[i].second->isActiveAndEnabled()) (controllers[i].first->*method)();
  }
};

// The gathered trees, kept per top object until the scene's tree changes:
// the layout runs several times a frame over a tree that seldom changes.
struct KeptLayoutTrees {
  std::unordered_map<const GameObject*, std::shared_ptr<const LayoutTree>> trees;
};

// Shared, so a pass that changes the tree (and so drops the kept trees) still has its own.
std::shared_ptr<const LayoutTree> TreeUnder(const GameObject& top) {
  // A reference into the map, so the tree made below is stored as well as returned.
  std::shared_ptr<const LayoutTree>& tree = top.world().TreeState<KeptLayoutTrees>().trees[&top];
  if (!tree) tree = std::make_shared<const LayoutTree>(top);
  return tree;
}

// The tree whose passes run now: the layout groups' questions about their
// children are answered from it.
thread_local const LayoutTree* rebuilding = nullptr;

// Makes a tree current for one scope and puts the previous one back at the end, so a rebuild
// started from inside a pass returns to the outer tree. Copying is barred because each copy would
// restore the pointer again.
struct Rebuilding {
  explicit Rebuilding(const LayoutTree& tree) : outer(std::exchange(rebuilding, &tree)) {}
  ~Rebuilding() { rebuilding = outer; }
  Rebuilding(const Rebuilding&) = delete;
  Rebuilding& operator=(const Rebuilding&) = delete;
  const LayoutTree* outer;
};

float Read(const RectTransform& rect, Property property, float fallback) {
  if (rebuilding)
    if (const LayoutTree::Node* node = rebuilding->NodeOf(rect.gameObject())) return rebuilding->Read(*node, property, fallback);
  const std::vector<Element> elements = ElementsOf(rect.gameObject());
  return Choose(elements.data(), elements.data() + elements.size(), property, fallback);
}

}  // namespace

float GetMinSize(const RectTransform& rect, int axis) {
  return Read(rect, axis == 0 ? &ILayoutElement::minWidth : &ILayoutElement::minHeight, 0);
}

// Raised to the minimum: a minimum of 120 with a preferred size of 80 gives 120. With no preferred
// size reported the fallback is 0, and the minimum stands.
float GetPreferredSize(const RectTransform& rect, int axis) {
  float preferred = Read(rect, axis == 0 ? &ILayoutElement::preferredWidth : &ILayoutElement::preferredHeight, 0);
  return std::max(GetMinSize(rect, axis), preferred);
}

float GetFlexibleSize(const RectTransform& rect, int axis) {
  return Read(rect, axis == 0 ? &ILayoutElement::flexibleWidth : &ILayoutElement::flexibleHeight, 0);
}

// A disabled LayoutElement does not count, so disabling it brings the object back into the layout.
bool IgnoresLayout(const RectTransform& rect) {
  auto* element = rect.GetComponent<LayoutElement>();
  return element && element->isActiveAndEnabled() && element->ignoreLayout;
}

void ForceRebuildLayoutImmediate(RectTransform& root) {
  // Holding a share keeps the tree alive through all four passes. The guard is declared after it
  // and so is undone first, never leaving the current pointer on a freed tree.
  const std::shared_ptr<const LayoutTree> tree = TreeUnder(root.gameObject());
  const Rebuilding passes(*tree);
  // Sizes are gathered from the leaves up, since a parent's totals can depend on its children's,
  // and applied from the top down, since a child's placement depends on its parent's rectangle.
  // Both horizontal passes finish before the vertical ones, so heights can be worked out from
  // final widths, as wrapped text needs.
  for (std::size_t index : tree->postOrder) tree->CallElements(tree->nodes[index], &ILayoutElement::CalculateLayoutInputHorizontal);
  for (const LayoutTree::Node& node : tree->nodes) tree->CallControllers(node, &ILayoutController::SetLayoutHorizontal);
  for (std::size_t index : tree->postOrder) tree->CallElements(tree->nodes[index], &ILayoutElement::CalculateLayoutInputVertical);
  for (const LayoutTree::Node& node : tree->nodes) tree->CallControllers(node, &ILayoutController::SetLayoutVertical);
}

}  // namespace engine::ui::LayoutUtility

REFLECT_CLASS(engine::ui::LayoutElement, engine::Component)
    .field("ignoreLayout", &engine::ui::LayoutElement::ignoreLayout)
    .property("minWidth", &engine::ui::LayoutElement::minWidth, &engine::ui::LayoutElement::SetMinWidth)
    .property("minHeight", &engine::ui::LayoutElement::minHeight, &engine::ui::LayoutElement::SetMinHeight)
    .property("preferredWidth", &engine::ui::LayoutElement::preferredWidth, &engine::ui::LayoutElement::SetPreferredWidth)
    .property("preferredHeight", &engine::ui::LayoutElement::preferredHeight, &engine::ui::LayoutElement::SetPreferredHeight)
    .property("flexibleWidth", &engine::ui::LayoutElement::flexibleWidth, &engine::ui::LayoutElement::SetFlexibleWidth)
    .property("flexibleHeight", &engine::ui::LayoutElement::flexibleHeight, &engine::ui::LayoutElement::SetFlexibleHeight)
    .property("layoutPriority", &engine::ui::LayoutElement::layoutPriority, &engine::ui::LayoutElement::SetLayoutPriority);
