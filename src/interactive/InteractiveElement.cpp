/*
 * Holds what clickable elements share: the wiring of quick actions, named run-time values and the
 * cloning of templates. InitQuickActions turns the element's fields into action components on a
 * new instance and joins each to OnClick through AddQuickAction. The components belong to the
 * instance but the listeners to the element, so the listener ids are kept and removed before the
 * next wiring.
 */
#include "src/interactive/InteractiveElement.h"

#include "engine/assets/Instantiate.h"
#include "engine/reflect/Reflect.h"
#include "src/interactive/CopyPanTilt.h"
#include "src/interactive/LoadAnotherPanorama.h"
#include "src/interactive/SetGameObjectActive.h"
#include "src/viewer/Pano.h"

namespace tavrel::elements {

// The action's Invoke joins OnClick; it goes with the instance it sits on.
template <class Action>
Action& InteractiveElement::AddQuickAction(engine::GameObject& target) {
  Action& action = target.AddComponent<Action>();
  // The Ref is tested at click time because the component can be gone while its listener remains
  // on the element.
  _quickActionListeners.push_back(OnClick.AddListener([ref = engine::Ref<Action>(action)](InteractiveElement* clicked) {
    if (ref) ref->Invoke(clicked);
  }));
  return action;
}

void InteractiveElement::InitQuickActions(engine::GameObject& target) {
  // Without this, each rebuilt instance would leave one more set of listeners on OnClick.
  for (engine::CallbackId listener : _quickActionListeners) OnClick.RemoveListener(listener);
  _quickActionListeners.clear();
  if (loadPanoramaPrefab) {
    auto& load = AddQuickAction<actions::LoadAnotherPanorama>(target);
    load.prefab = loadPanoramaPrefab;
    load.beforeTransitionPrefab = beforeTransitionPrefab;
    load.afterTransitionPrefab = afterTransitionPrefab;
  }
  if (!switchToPanorama) return;
  Pano* current = target.GetComponentInParent<Pano>();
  auto& change = AddQuickAction<actions::SetGameObjectActive>(target);
  change.beforeTransitionPrefab = beforeTransitionPrefab;
  change.afterTransitionPrefab = afterTransitionPrefab;
  // Going from panorama A to B gives A false and B true. With no Pano above the target, the first
  // entry holds no object.
  change.items = {{current ? &current->gameObject() : nullptr, false}, {switchToPanorama, true}};
  if (!copyPanTilt) return;
  auto& copy = AddQuickAction<actions::CopyPanTilt>(target);
  copy.source = current;
  // Looks only on switchToPanorama itself, whereas the source was searched for up through the
  // target's parents.
  copy.target = switchToPanorama->GetComponent<Pano>();
}

// Uses find, so reading never adds a key. The result is a copy: changing it leaves the stored
// value alone until Set is called.
std::any InteractiveElement::operator[](const std::string& key) const {
  if (!_runtimeFields) return {};
  auto found = _runtimeFields->find(key);
  return found == _runtimeFields->end() ? std::any{} : found->second;
}

void InteractiveElement::Set(const std::string& key, std::any value) {
  // The map is made on first use, so elements without run-time values carry only a null pointer. A
  // later Set of the same key replaces the value.
  if (!_runtimeFields) _runtimeFields = std::make_unique<std::map<std::string, std::any>>();
  (*_runtimeFields)[key] = std::move(value);
}

engine::GameObject& InteractiveElement::CloneTemplate(engine::GameObject& prefab, engine::Transform& parent,
                                                     const char* fallbackName) const {
  engine::GameObject& clone = engine::Instantiate(prefab, &parent);
  clone.SetName(_title.empty() ? fallbackName : _title);
  return clone;
}

}  // namespace tavrel::elements

using tavrel::elements::InteractiveElement;
REFLECT_CLASS(InteractiveElement)
    .field("OnClick", &InteractiveElement::OnClick)
    .field("OnPointerDown", &InteractiveElement::OnPointerDown)
    .field("OnPointerUp", &InteractiveElement::OnPointerUp)
    .field("OnPointerEnter", &InteractiveElement::OnPointerEnter)
    .field("OnPointerExit", &InteractiveElement::OnPointerExit)
    .field("ignoreGlobalActions", &InteractiveElement::ignoreGlobalActions)
    .field("loadPanoramaPrefab", &InteractiveElement::loadPanoramaPrefab)
    .field("switchToPanorama", &InteractiveElement::switchToPanorama)
    .field("copyPanTilt", &InteractiveElement::copyPanTilt)
    .field("beforeTransitionPrefab", &InteractiveElement::beforeTransitionPrefab)
    .field("afterTransitionPrefab", &InteractiveElement::afterTransitionPrefab)
    .field("_prefab", &InteractiveElement::_prefab)
    .field("_title", &InteractiveElement::_title)
    .field("_visible", &InteractiveElement::_visible);
