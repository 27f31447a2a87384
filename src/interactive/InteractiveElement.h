#pragma once
// A clickable thing placed in a panorama (a hotspot or a direction arrow). It
// is a plain object held by its list; while the app runs it owns one scene
// instance cloned from a template, whose instance component forwards the
// pointer events to the global actions and then to the events here.
#include <any>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Access.h"
#include "engine/scene/World.h"
#include "src/interactive/InteractiveElementEvent.h"
#include "src/viewer/Pano.h"

namespace tavrel::elements {

class InteractiveElement : public engine::Object, public std::enable_shared_from_this<InteractiveElement> {
 public:
  InteractiveElementEvent OnClick;
  InteractiveElementEvent OnPointerDown;
  InteractiveElementEvent OnPointerUp;
  InteractiveElementEvent OnPointerEnter;
  // Also raised before every click, so hover effects end before it acts.
  InteractiveElementEvent OnPointerExit;
  bool ignoreGlobalActions = false;
  // Quick actions (wired by InitQuickActions).
  engine::Ref<engine::GameObject> loadPanoramaPrefab;
  engine::Ref<engine::GameObject> switchToPanorama;
  bool copyPanTilt = true;
  engine::Ref<engine::GameObject> beforeTransitionPrefab;
  engine::Ref<engine::GameObject> afterTransitionPrefab;

  // The own template, else the list's default.
  virtual engine::GameObject* prefab() const = 0;
  virtual void SetPrefab(engine::GameObject* prefab) = 0;
  virtual const std::string& title() const { return _title; }
  virtual void SetTitle(std::string title) { _title = std::move(title); }
  virtual bool visible() const { return _visible; }
  virtual void SetVisible(bool visible) { _visible = visible; }
  virtual void Destroy() { _runtimeFields.reset(); }
  // Run once for every new scene instance (target): wires the quick actions
  // from the fields above onto the instance and this element's OnClick,
  // replacing the wiring of an earlier instance.
  virtual void InitQuickActions(engine::GameObject& target);
  virtual void GetPanTilt(float& pan, float& tilt) const = 0;
  virtual void Reinit() = 0;
  virtual void SetPanTilt(float pan, float tilt) = 0;

  Pano* pano() const { return _pano.get(); }
  void SetPano(Pano* pano) { _pano = pano; }

  // Named run-time values that actions and transitions attach to the element.
  // An absent key (or no value ever stored) reads as an empty value.
  std::any operator[](const std::string& key) const;
  void Set(const std::string& key, std::any value);
  // The stored value as T; none when absent; std::bad_any_cast when it holds
  // another type.
  template <class T>
  std::optional<T> GetRuntimeField(const std::string& key) const {
    std::any value = (*this)[key];
    if (!value.has_value()) return std::nullopt;
    return std::any_cast<T>(value);
  }

 protected:
  // A copy of the template under parent, named by the title (fallbackName
  // when the title is empty).
  engine::GameObject& CloneTemplate(engine::GameObject& prefab, engine::Transform& parent, const char* fallbackName) const;

  engine::Ref<engine::GameObject> _prefab;
  std::string _title;
  bool _visible = true;
  std::unique_ptr<std::map<std::string, std::any>> _runtimeFields;
  engine::Ref<Pano> _pano;

 private:
  REFLECTED(InteractiveElement);

  template <class Action>
  Action& AddQuickAction(engine::GameObject& target);

  std::vector<engine::CallbackId> _quickActionListeners;
};

}  // namespace tavrel::elements
