#pragma once
// Clicks an element by looking at it. When the pointer enters a hotspot or an
// arrow (through the global actions on this plug-in's own object), a progress
// ring is shown where the line of sight from the centre of the element's
// camera meets the scene; it stays full for delayBefore, empties over time,
// and delayAfter later the element is clicked as a pointer click would be
// announced: the global actions' OnClick, then the element's; whatever else
// on the element's instance answers a tap (a content entry) then hears it as
// a tap, so that a gaze opens what a tap opens. Leaving the
// element cancels the ring. The gaze click is not held back by a locked view.
// A visitor turns gaze on and off by switching this component on and off.
#include "engine/core/Ref.h"
#include "engine/events/Signal.h"
#include "engine/reflect/Access.h"
#include "engine/ui/Image.h"
#include "src/interactive/InteractiveElementGlobalActions.h"
#include "src/viewer/Plugin.h"

namespace tavrel::hotspots {
class HotSpotGlobalActions;
}
namespace tavrel::directions {
class DirectionGlobalActions;
}

namespace tavrel::plugins {

class TimedGaze : public Plugin {
 public:
  engine::Ref<engine::GameObject> gazeCircle;
  engine::Ref<engine::ui::Image> frontCircleImage;
  // Hidden while the ring is shown (a renderer, or any component that can be
  // switched off), and the object deactivated meanwhile; both may be none.
  engine::Ref<engine::Component> disableComponent;
  engine::Ref<engine::GameObject> disableGameObject;
  float delayBefore = 0.1f;
  float delayAfter = 0.1f;
  float time = 2;

  bool isStarted() const { return started; }
  elements::InteractiveElement* target() const { return targetElement.get(); }

 protected:
  void Start() override;
  void Update() override;
  // Switched off, it cancels the ring and ignores what the pointer enters.
  void OnDisable() override;
  void OnDestroy() override;

 private:
  REFLECTED(TimedGaze);

  void ShowCircle(elements::InteractiveElement* element);
  void HideCircle();
  void UpdateProgress();
  void Click(elements::InteractiveElement& element);
  void SetHiddenParts(bool hidden);

  bool started = false;
  float t = 0;
  engine::Ref<hotspots::HotSpotGlobalActions> hsga;
  engine::Ref<directions::DirectionGlobalActions> dga;
  engine::Ref<elements::InteractiveElement> targetElement;
  struct Listener {
    engine::Ref<elements::InteractiveElementGlobalActions> owner;
    elements::InteractiveElementEvent* event;
    engine::CallbackId id;
  };
  std::vector<Listener> _listeners;
};

}  // namespace tavrel::plugins
