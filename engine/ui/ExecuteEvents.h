#pragma once
// Delivery of pointer events to handler components. An event goes to every
// enabled handler of its kind on one object, in component order; the
// hierarchy form picks the object: the one given or its nearest ancestor
// with such a handler. Each call is guarded like any call into a component.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/EventHandlers.h"

namespace engine::ui::ExecuteEvents {

template <class Handler>
struct EventFunction {
  void (Handler::*method)(PointerEventData&);
  const char* name;
};

inline constexpr EventFunction<IPointerEnterHandler> pointerEnterHandler{&IPointerEnterHandler::OnPointerEnter,
                                                                          "OnPointerEnter"};
inline constexpr EventFunction<IPointerExitHandler> pointerExitHandler{&IPointerExitHandler::OnPointerExit,
                                                                        "OnPointerExit"};
inline constexpr EventFunction<IPointerDownHandler> pointerDownHandler{&IPointerDownHandler::OnPointerDown,
                                                                        "OnPointerDown"};
inline constexpr EventFunction<IPointerUpHandler> pointerUpHandler{&IPointerUpHandler::OnPointerUp, "OnPointerUp"};
inline constexpr EventFunction<IPointerClickHandler> pointerClickHandler{&IPointerClickHandler::OnPointerClick,
                                                                          "OnPointerClick"};
inline constexpr EventFunction<IInitializePotentialDragHandler> initializePotentialDrag{
    &IInitializePotentialDragHandler::OnInitializePotentialDrag, "OnInitializePotentialDrag"};
inline constexpr EventFunction<IBeginDragHandler> beginDragHandler{&IBeginDragHandler::OnBeginDrag, "OnBeginDrag"};
inline constexpr EventFunction<IDragHandler> dragHandler{&IDragHandler::OnDrag, "OnDrag"};
inline constexpr EventFunction<IEndDragHandler> endDragHandler{&IEndDragHandler::OnEndDrag, "OnEndDrag"};
inline constexpr EventFunction<IScrollHandler> scrollHandler{&IScrollHandler::OnScroll, "OnScroll"};

namespace detail {
template <class Handler>
std::vector<Ref<Component>> Handlers(const GameObject& target) {
  std::vector<Ref<Component>> found;
  for (Handler* handler : target.GetComponents<Handler>())
    if (auto* component = dynamic_cast<Component*>(handler); component && component->isActiveAndEnabled())
      found.emplace_back(component);
  return found;
}
}  // namespace detail

template <class Handler>
bool CanHandle(const GameObject& target) {
  return !detail::Handlers<Handler>(target).empty();
}

// Calls every enabled handler of the kind on the object; whether there was one.
template <class Handler>
bool Execute(GameObject* target, PointerEventData& eventData, const EventFunction<Handler>& function) {
  if (!target || target->destroyed() || !target->activeInHierarchy()) return false;
  Ref<GameObject> alive(target);
  auto handlers = detail::Handlers<Handler>(*target);
  for (const Ref<Component>& handler : handlers) {
    Component* component = handler.get();
    if (!component || !component->isActiveAndEnabled()) continue;
    std::string context = component->TypeName() + "." + function.name + " on \"" + target->name() + "\"";
    target->world().Guarded(context, [&] { (dynamic_cast<Handler*>(component)->*function.method)(eventData); });
    if (!alive) break;
  }
  return !handlers.empty();
}

// The object or its nearest ancestor with an enabled handler of the kind.
template <class Handler>
GameObject* GetEventHandler(GameObject* root) {
  for (GameObject* at = root; at; at = at->parent())
    if (!at->destroyed() && at->activeInHierarchy() && CanHandle<Handler>(*at)) return at;
  return nullptr;
}

// Delivers to the object that GetEventHandler finds; returns it (empty when
// there was none, or its handlers destroyed it).
template <class Handler>
Ref<GameObject> ExecuteHierarchy(GameObject* root, PointerEventData& eventData, const EventFunction<Handler>& function) {
  Ref<GameObject> handler = GetEventHandler<Handler>(root);
  if (handler) Execute(handler.get(), eventData, function);
  return handler;
}

}  // namespace engine::ui::ExecuteEvents
