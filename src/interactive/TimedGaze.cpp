/*
 * Turns a steady gaze into a click by way of a countdown. Pointer events from the two global
 * action components start and cancel it, Update adds the frame time, and UpdateProgress places the
 * ring, sets its fill and calls Click once the time is up. The flag started and targetElement hold
 * the state between frames; ShowCircle sets them and HideCircle clears them, along with the parts
 * hidden meanwhile.
 */
#include "src/interactive/TimedGaze.h"

#include <algorithm>
#include <memory>

#include "engine/physics/Physics.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/GazePointer.h"
#include "engine/ui/PointerEventData.h"
#include "src/interactive/DirectionInstance.h"
#include "src/interactive/HotSpotInstance.h"
#include "src/interactive/Direction.h"
#include "src/interactive/DirectionGlobalActions.h"
#include "src/interactive/HotSpot.h"
#include "src/interactive/HotSpotGlobalActions.h"
#include "src/viewer/Pano.h"

namespace tavrel::plugins {

// Replaces the plug-in start: a gaze raises no plug-in-started event.
void TimedGaze::Start() {
  if (gazeCircle) gazeCircle->SetActive(false);
  auto listen = [this](elements::InteractiveElementGlobalActions* actions) {
    if (!actions) return;
    _listeners.push_back({actions, &actions->OnPointerEnter, actions->OnPointerEnter.AddListener([this](auto* element) {
                            // The listener stays registered while the component is switched off,
                            // so the test is made at each event.
                            if (isActiveAndEnabled()) ShowCircle(element);
                          })});
    // Without this test, leaving an element with no countdown running would switch the hidden
    // parts back on.
    _listeners.push_back({actions, &actions->OnPointerExit, actions->OnPointerExit.AddListener([this](auto*) {
                            if (started) HideCircle();
                          })});
  };
  hsga = GetComponent<hotspots::HotSpotGlobalActions>();
  dga = GetComponent<directions::DirectionGlobalActions>();
  listen(hsga.get());
  listen(dga.get());
}

void TimedGaze::OnDisable() {
  // Update no longer runs once this is switched off, so the ring would stay and the hidden parts
  // would not return.
  if (started) HideCircle();
}

void TimedGaze::OnDestroy() {
  // The event pointer leads into the owner, so it may be used only while the owner still exists.
  for (const Listener& listener : _listeners)
    if (listener.owner) listener.event->RemoveListener(listener.id);
  _listeners.clear();
}

void TimedGaze::SetHiddenParts(bool hidden) {
  if (disableComponent) disableComponent->SetEnabled(!hidden);
  if (disableGameObject) disableGameObject->SetActive(!hidden);
}

// Entering another element during a countdown starts again from zero for the new one. The progress
// is updated at once, so the ring does not appear for a frame at its old place or fill.
void TimedGaze::ShowCircle(elements::InteractiveElement* element) {
  t = 0;
  if (gazeCircle) gazeCircle->SetActive(true);
  started = true;
  targetElement = element;
  SetHiddenParts(true);
  UpdateProgress();
}

void TimedGaze::HideCircle() {
  if (gazeCircle) gazeCircle->SetActive(false);
  started = false;
  targetElement = nullptr;
  SetHiddenParts(false);
}

void TimedGaze::Update() {
  if (!started) return;
  t += world().deltaTime();
  UpdateProgress();
}

void TimedGaze::UpdateProgress() {
  // The element went (its panorama changed) while it was gazed at.
  if (!targetElement) return HideCircle();
  Pano* viewpoint = targetElement->pano();
  engine::Camera* camera = viewpoint ? viewpoint->activeCamera() : nullptr;
  if (camera && gazeCircle) {
    const engine::Transform& eye = camera->transform();
    // When the ray hits nothing the ring keeps its last position, and the countdown goes on
    // regardless.
    if (auto hit = engine::Physics::Raycast(world(), engine::Ray(eye.position(), eye.forward()))) {
      gazeCircle->transform().SetPosition(hit->point);
      gazeCircle->transform().LookAt(viewpoint->transform().position());
    }
  }
  // With the defaults (0.1 before, 2 long, 0.1 after), t = 1.1 gives c = 1 and a half-full ring;
  // it is empty at t = 2.1 and the click comes once t passes 2.2. A time of zero shows an empty
  // ring and avoids the division.
  const float c = std::max(t - delayBefore, 0.0f);
  if (frontCircleImage) frontCircleImage->SetFillAmount(time > 0 ? 1 - std::min(c / time, 1.0f) : 0);
  if (c - time > delayAfter) Click(*targetElement);
}

namespace {

// The scene instance of a hotspot or an arrow.
engine::GameObject* InstanceOf(elements::InteractiveElement& element) {
  if (auto* hotspot = dynamic_cast<hotspots::HotSpot*>(&element))
    return hotspot->instance() ? &hotspot->instance()->gameObject() : nullptr;
  if (auto* arrow = dynamic_cast<directions::Direction*>(&element))
    return arrow->instance() ? &arrow->instance()->gameObject() : nullptr;
  return nullptr;
}

// What else on the instance answers a tap (a content entry of the app's
// screens) hears the gaze click as a tap too; the instance's own routing
// has announced it already.
void TapOtherHandlers(engine::GameObject& instance) {
  engine::ui::PointerEventData data;
  data.pointerId = engine::ui::GazePointer::kPointerId;
  // Handlers are gathered before any is called, because a tap may change the component list or
  // destroy some of them; each reference is tested again before its call.
  std::vector<engine::Ref<engine::Component>> handlers;
  for (const auto& component : instance.components())
    if (dynamic_cast<engine::ui::IPointerClickHandler*>(component.get()) &&
        !dynamic_cast<elements::InteractiveElementInstance*>(component.get()))
      handlers.emplace_back(component.get());
  for (const engine::Ref<engine::Component>& handler : handlers)
    if (handler && handler->isActiveAndEnabled())
      dynamic_cast<engine::ui::IPointerClickHandler&>(*handler).OnPointerClick(data);
}

}  // namespace

void TimedGaze::Click(elements::InteractiveElement& element) {
  // The click may take the element away (its panorama replaced).
  std::shared_ptr<elements::InteractiveElement> keep = element.weak_from_this().lock();
  // Fetched before the events, since afterwards the element may no longer lead to its instance;
  // the reference is tested again before use.
  engine::Ref<engine::GameObject> instance = InstanceOf(element);
  elements::InteractiveElementGlobalActions* global = nullptr;
  if (dynamic_cast<hotspots::HotSpot*>(&element)) global = hsga.get();
  if (dynamic_cast<directions::Direction*>(&element)) global = dga.get();
  if (global) global->OnClick.Invoke(&element);
  element.OnClick.Invoke(&element);
  if (instance) TapOtherHandlers(*instance);
  // Clears started, without which the next Update would click again.
  HideCircle();
}

}  // namespace tavrel::plugins

using tavrel::plugins::TimedGaze;
REFLECT_CLASS(TimedGaze, tavrel::Plugin)
    .field("gazeCircle", &TimedGaze::gazeCircle)
    .field("frontCircleImage", &TimedGaze::frontCircleImage)
    .field("disableComponent", &TimedGaze::disableComponent)
    .field("disableGameObject", &TimedGaze::disableGameObject)
    .field("delayBefore", &TimedGaze::delayBefore)
    .field("delayAfter", &TimedGaze::delayAfter)
    .field("time", &TimedGaze::time);
