#include "engine/ui/LayoutUtility.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/reflect/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutElement.h"

namespace engine::ui::LayoutUtility {

namespace {

using Property = float (ILayoutElement::*)() const;

float Read(const RectTransform& rect, Property property, float fallback) {
  float value = fallback;
  int priority = -1;
  for (ILayoutElement* element : rect.gameObject().GetComponents<ILayoutElement>()) {
    auto* component = dynamic_cast<Component*>(element);
    if (component && !component->isActiveAndEnabled()) continue;
    float reported = (element->*property)();
    if (reported < 0) continue;
    int elementPriority = element->layoutPriority();
    if (elementPriority > priority) {
      priority = elementPriority;
      value = reported;
    } else if (elementPriority == priority) {
      value = std::max(value, reported);
    }
  }
  return value;
}

// The tree's active objects with what the layout passes call on them, found
// once per rebuild rather than once per pass: each is a component lookup by
// interface, a cast per component.
struct LayoutTree {
  struct Node {
    std::size_t elementsBegin, elementsEnd, controllersBegin, controllersEnd;
  };
  std::vector<Node> nodes;  // in pre-order: parents before their children
  std::vector<std::size_t> postOrder;  // children before their parent
  std::vector<std::pair<ILayoutElement*, Component*>> elements;
  std::vector<std::pair<ILayoutController*, Component*>> controllers;  // per node, self-controllers first

  explicit LayoutTree(const GameObject& top) { Gather(top); }

  void Gather(const GameObject& object) {
    if (!object.activeInHierarchy()) return;
    const std::size_t index = nodes.size();
    Node node{elements.size(), 0, controllers.size(), 0};
    for (ILayoutElement* element : object.GetComponents<ILayoutElement>())
      if (auto* component = dynamic_cast<Component*>(element)) elements.emplace_back(element, component);
    for (ILayoutController* controller : object.GetComponents<ILayoutController>())
      if (auto* component = dynamic_cast<Component*>(controller)) controllers.emplace_back(controller, component);
    std::stable_partition(controllers.begin() + static_cast<std::ptrdiff_t>(node.controllersBegin), controllers.end(),
                          [](const auto& c) { return dynamic_cast<ILayoutSelfController*>(c.first) != nullptr; });
    node.elementsEnd = elements.size();
    node.controllersEnd = controllers.size();
    nodes.push_back(node);
    for (const auto& child : object.children()) Gather(*child);
    postOrder.push_back(index);
  }

  template <class Method>
  void CallElements(const Node& node, Method method) const {
    for (std::size_t i = node.elementsBegin; i < node.elementsEnd; ++i)
      if (elements[i].second->isActiveAndEnabled()) (elements[i].first->*method)();
  }

  template <class Method>
  void CallControllers(const Node& node, Method method) const {
    for (std::size_t i = node.controllersBegin; i < node.controllersEnd; ++i)
      if (controllers[i].second->isActiveAndEnabled()) (controllers[i].first->*method)();
  }
};

}  // namespace

float GetMinSize(const RectTransform& rect, int axis) {
  return Read(rect, axis == 0 ? &ILayoutElement::minWidth : &ILayoutElement::minHeight, 0);
}

float GetPreferredSize(const RectTransform& rect, int axis) {
  float preferred = Read(rect, axis == 0 ? &ILayoutElement::preferredWidth : &ILayoutElement::preferredHeight, 0);
  return std::max(GetMinSize(rect, axis), preferred);
}

float GetFlexibleSize(const RectTransform& rect, int axis) {
  return Read(rect, axis == 0 ? &ILayoutElement::flexibleWidth : &ILayoutElement::flexibleHeight, 0);
}

bool IgnoresLayout(const RectTransform& rect) {
  auto* element = rect.GetComponent<LayoutElement>();
  return element && element->isActiveAndEnabled() && element->ignoreLayout;
}

void ForceRebuildLayoutImmediate(RectTransform& root) {
  const LayoutTree tree(root.gameObject());
  for (std::size_t index : tree.postOrder) tree.CallElements(tree.nodes[index], &ILayoutElement::CalculateLayoutInputHorizontal);
  for (const LayoutTree::Node& node : tree.nodes) tree.CallControllers(node, &ILayoutController::SetLayoutHorizontal);
  for (std::size_t index : tree.postOrder) tree.CallElements(tree.nodes[index], &ILayoutElement::CalculateLayoutInputVertical);
  for (const LayoutTree::Node& node : tree.nodes) tree.CallControllers(node, &ILayoutController::SetLayoutVertical);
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
