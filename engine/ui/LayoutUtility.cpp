#include "engine/ui/LayoutUtility.h"

#include <algorithm>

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

template <class Visit>
void PostOrder(const GameObject& object, Visit visit) {
  if (!object.activeInHierarchy()) return;
  for (const auto& child : object.children()) PostOrder(*child, visit);
  visit(object);
}

template <class Visit>
void PreOrder(const GameObject& object, Visit visit) {
  if (!object.activeInHierarchy()) return;
  visit(object);
  for (const auto& child : object.children()) PreOrder(*child, visit);
}

template <class Method>
void CallEnabled(const GameObject& object, Method method) {
  for (ILayoutElement* element : object.GetComponents<ILayoutElement>())
    if (auto* component = dynamic_cast<Component*>(element); component && component->isActiveAndEnabled())
      (element->*method)();
}

template <class Method>
void CallControllers(const GameObject& object, Method method) {
  auto controllers = object.GetComponents<ILayoutController>();
  std::stable_partition(controllers.begin(), controllers.end(),
                        [](ILayoutController* c) { return dynamic_cast<ILayoutSelfController*>(c) != nullptr; });
  for (ILayoutController* controller : controllers)
    if (auto* component = dynamic_cast<Component*>(controller); component && component->isActiveAndEnabled())
      (controller->*method)();
}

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
  const GameObject& top = root.gameObject();
  PostOrder(top, [](const GameObject& o) { CallEnabled(o, &ILayoutElement::CalculateLayoutInputHorizontal); });
  PreOrder(top, [](const GameObject& o) { CallControllers(o, &ILayoutController::SetLayoutHorizontal); });
  PostOrder(top, [](const GameObject& o) { CallEnabled(o, &ILayoutElement::CalculateLayoutInputVertical); });
  PreOrder(top, [](const GameObject& o) { CallControllers(o, &ILayoutController::SetLayoutVertical); });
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
