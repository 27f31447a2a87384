/*
 * Turns this frame's mouse or touch state into event calls on scene objects. Each sample is
 * raycast first, and the later steps all work from that one result. What must outlive a frame,
 * such as the pressed object, the drag target and the list of entered objects, sits in the
 * pointer's entry in _pointers. ProcessPress fills the press part of it, ProcessDrag may cancel
 * the press, and ProcessRelease clears it, so the three must run in that order.
 */
#include "engine/ui/StandaloneInputModule.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"

namespace engine::ui {

namespace {

// An object counts as its own ancestor, so for a parent and its child the result is the parent.
// Going up from a finds the deepest shared one first. Null on either side, or two separate trees,
// gives nullptr.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
  for (GameObject* up = a; up; up = up->parent())
    for (GameObject* other = b; other; other = other->parent())
      if (up == other) return up;
  return nullptr;
}

// The object and its ancestors up to, not including, the root.
std::vector<Ref<GameObject>> ChainBelow(GameObject* object, GameObject* root) {
  std::vector<Ref<GameObject>> chain;
  // The innermost object comes first. With a null root the chain runs through the topmost
  // ancestor.
  for (GameObject* at = object; at && at != root; at = at->parent()) chain.emplace_back(at);
  return chain;
}

bool ShouldStartDrag(const PointerEventData& data, float threshold) {
  if (!data.useDragThreshold) return true;
  Vector2 moved = data.pressPosition - data.position;
  // Squared lengths are compared, which needs no square root. With a threshold of 10, a move of
  // (6, 8) gives 100 >= 100 and starts the drag.
  return glm::dot(moved, moved) >= threshold * threshold;
}

}  // namespace

void StandaloneInputModule::Process() {
  const Input& input = Input::Of(world());
  // On a touch screen the first finger also moves the mouse pointer; only
  // the fingers count there, or every tap would leave a hovering pointer.
  if (input.touchSupported()) {
    for (const Touch& touch : input.touches())
      ProcessPointer({touch.fingerId, touch.position, touch.phase == TouchPhase::Began,
                      touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled, {}});
    return;
  }
  ProcessPointer({-1, input.mousePosition(), input.GetMouseButtonDown(0), input.GetMouseButtonUp(0),
                  input.mouseScrollDelta()});
}

// The mouse position is compared with the one stored when the mouse was last processed. A mouse
// without an entry has not been processed yet and counts as input.
bool StandaloneInputModule::HasPointerInput() const {
  const Input& input = Input::Of(world());
  if (input.touchSupported()) return !input.touches().empty();
  auto mouse = _pointers.find(-1);
  return mouse == _pointers.end() || mouse->second.position != input.mousePosition() || input.GetMouseButton(0) ||
         input.GetMouseButtonDown(0) || input.GetMouseButtonUp(0) || input.mouseScrollDelta() != Vector2(0);
}

PointerEventData& StandaloneInputModule::PointerData(const PointerSample& sample) {
  auto [at, created] = _pointers.try_emplace(sample.pointerId);
  PointerEventData& data = at->second;
  data.Reset();
  data.pointerId = sample.pointerId;
  // Must come before the position is overwritten. A new entry has no earlier position to measure
  // from, so its delta is zero and not a jump from the default position.
  data.delta = created ? Vector2(0) : sample.position - data.position;
  data.position = sample.position;
  data.scrollDelta = sample.scrollDelta;
  data.button = PointerEventData::InputButton::Left;
  EventSystem* system = eventSystem();
  std::vector<RaycastResult> hits;
  if (system) system->RaycastAll(data, hits);
  // With no hit, or no event system, a default result replaces the one from the last frame, so the
  // pointer no longer counts as over the old object.
  data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
  return data;
}

// Handlers may destroy objects at once, so objects are held by Ref<> across
// every handler call.
void StandaloneInputModule::ProcessPointer(const PointerSample& sample) {
  bool isTouch = sample.pointerId >= 0;
  PointerEventData& data = PointerData(sample);
  Ref<GameObject> over = data.pointerCurrentRaycast.gameObject;

  // The mouse is always somewhere; a finger is over things only while it touches.
  bool touching = !isTouch || !sample.released || sample.pressed;
  // A finger that only lifts in this frame is skipped here, since ProcessRelease sends its exits.
  // One that goes down and up in the same frame is still entered first.
  if (touching) HandlePointerExitAndEnter(data, over.get());
  // Not exclusive with the release below: a click that starts and ends within one frame runs both,
  // press first, and has no drag step.
  if (sample.pressed) ProcessPress(data);
  if (sample.released) {
    ProcessRelease(data, isTouch);
  } else {
    ProcessDrag(data);
  }
  if (sample.scrollDelta != Vector2(0)) ExecuteEvents::ExecuteHierarchy(over.get(), data, ExecuteEvents::scrollHandler);
  // Comes last because data refers into the entry erased here. The mouse keeps its entry, and with
  // it the hover and click state.
  if (isTouch && sample.released) _pointers.erase(sample.pointerId);
}

void StandaloneInputModule::ProcessPress(PointerEventData& data) {
  Ref<GameObject> over = data.pointerCurrentRaycast.gameObject;
  data.eligibleForClick = true;
  data.delta = Vector2(0);
  data.dragging = false;
  data.useDragThreshold = true;
  data.pressPosition = data.position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;

  Ref<GameObject> pressed = ExecuteEvents::ExecuteHierarchy(over.get(), data, ExecuteEvents::pointerDownHandler);
  Ref<GameObject> click = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over.get());
  // Without a pointer-down handler the click handler stands in as the pressed object, so it still
  // gets the pointer-up and takes part in click counting.
  if (!pressed) pressed = click;

  float now = world().time();
  // Time runs from the previous press, not from the first of the series. With multiClickTime 0.3,
  // presses at 1.0, 1.2 and 1.6 seconds count 1, 2 and then 1 again, since the last gap is 0.4.
  if (pressed && pressed == data.lastPress && now - data.clickTime < multiClickTime) {
    ++data.clickCount;
  } else {
    data.clickCount = 1;
  }
  data.clickTime = now;
  data.pointerPress = pressed;
  data.rawPointerPress = over;
  data.pointerClick = click;

  data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over.get());
  // Runs after useDragThreshold was set to true above, so a handler that clears the flag here has
  // its drag begin on the first movement.
  if (data.pointerDrag) ExecuteEvents::Execute(data.pointerDrag.get(), data, ExecuteEvents::initializePotentialDrag);
}

void StandaloneInputModule::ProcessRelease(PointerEventData& data, bool isTouch) {
  Ref<GameObject> over = data.pointerCurrentRaycast.gameObject;
  ExecuteEvents::Execute(data.pointerPress.get(), data, ExecuteEvents::pointerUpHandler);

  // Looked up only after the pointer-up handler has run. Press and release are compared by click
  // handler, not by the object hit: pressing a button's label and releasing over its icon still
  // clicks the button.
  GameObject* clickHere = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over.get());
  GameObject* clickAtPress = data.pointerClick.get();
  if (data.eligibleForClick && clickAtPress && clickAtPress == clickHere)
    ExecuteEvents::Execute(clickAtPress, data, ExecuteEvents::pointerClickHandler);

  data.eligibleForClick = false;
  // Kept for the click count of the next press. If a drag has cancelled this press, null is stored
  // and the next press counts as 1.
  data.lastPress = data.pointerPress;
  data.pointerPress = nullptr;
  data.rawPointerPress = nullptr;
  data.pointerClick = nullptr;

  // A drag target is chosen at the press, but only a drag that began gets an end event.
  if (data.pointerDrag && data.dragging)
    ExecuteEvents::Execute(data.pointerDrag.get(), data, ExecuteEvents::endDragHandler);
  data.dragging = false;
  data.pointerDrag = nullptr;

  // A finger lifted is over nothing any more.
  if (isTouch) HandlePointerExitAndEnter(data, nullptr);
}

void StandaloneInputModule::ProcessDrag(PointerEventData& data) {
  if (!data.IsPointerMoving() || !data.pointerDrag) return;
  EventSystem* system = eventSystem();
  // The threshold is in device-independent units: a finger on a dense phone
  // screen wobbles over more pixels than a mouse.
  const float threshold =
      system ? static_cast<float>(system->pixelDragThreshold) * Screen::Of(world()).devicePixelRatio() : 0.0f;
  // The distance is measured from the press position, not from the last frame. With
  // pixelDragThreshold 10 and a device pixel ratio of 3, the pointer must be 30 pixels away. The
  // frame that begins the drag also sends the first drag event below.
  if (!data.dragging && ShouldStartDrag(data, threshold)) {
    ExecuteEvents::Execute(data.pointerDrag.get(), data, ExecuteEvents::beginDragHandler);
    data.dragging = true;
  }
  if (!data.dragging) return;
  // A press that turns into a drag of another object is no longer a press.
  if (data.pointerPress != data.pointerDrag) {
    // The old object gets its pointer-up now, and clearing the fields keeps the release from
    // sending it a click. An object that takes both the press and the drag does not come here and
    // stays pressed.
    ExecuteEvents::Execute(data.pointerPress.get(), data, ExecuteEvents::pointerUpHandler);
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
  }
  ExecuteEvents::Execute(data.pointerDrag.get(), data, ExecuteEvents::dragHandler);
}

void StandaloneInputModule::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnterTarget) {
  // Chains are taken before the handlers that walk them run: a handler may
  // destroy objects, the new target among them.
  Ref<GameObject> target(newEnterTarget);
  // An entered object destroyed since: its nearest surviving ancestor stays entered.
  std::erase_if(data.hovered, [](const Ref<GameObject>& hovered) { return !hovered; });
  if (!data.pointerEnter && !data.hovered.empty()) data.pointerEnter = data.hovered.front();
  // With a null target everything entered is exited and the work ends. With a target but nothing
  // entered, the code goes on and enters the target's whole chain, as there is no common root to
  // stop at.
  if (!target || !data.pointerEnter) {
    auto hovered = data.hovered;
    for (const Ref<GameObject>& object : hovered) ExecuteEvents::Execute(object.get(), data, ExecuteEvents::pointerExitHandler);
    data.hovered.clear();
    data.pointerEnter = nullptr;
    if (!target) return;
  }
  if (data.pointerEnter == target) return;

  // Moving from a button's label to its icon makes the button the common root: the label exits,
  // the icon enters, and the button gets neither event. Moving from a child to its parent only
  // exits the child.
  GameObject* commonRoot = FindCommonRoot(data.pointerEnter.get(), target.get());
  auto exiting = ChainBelow(data.pointerEnter.get(), commonRoot);
  auto entering = ChainBelow(target.get(), commonRoot);
  for (const Ref<GameObject>& object : exiting) {
    ExecuteEvents::Execute(object.get(), data, ExecuteEvents::pointerExitHandler);
    std::erase_if(data.hovered, [&](const Ref<GameObject>& hovered) { return !hovered || hovered == object; });
  }
  // Set between the two loops: exit handlers still see the old object as entered, enter handlers
  // see the new one.
  data.pointerEnter = target;
  for (const Ref<GameObject>& object : entering) {
    ExecuteEvents::Execute(object.get(), data, ExecuteEvents::pointerEnterHandler);
    // An object destroyed by its own enter handler is not recorded, so no exit is owed to it.
    if (object) data.hovered.push_back(object);
  }
}

// An unknown id is ignored. If the pointer comes back later it gets a new entry and starts with a
// zero delta.
void StandaloneInputModule::ReleasePointer(int pointerId) {
  auto at = _pointers.find(pointerId);
  if (at == _pointers.end()) return;
  HandlePointerExitAndEnter(at->second, nullptr);
  _pointers.erase(pointerId);
}

bool StandaloneInputModule::IsPointerOverGameObject(int pointerId) const {
  const PointerEventData* data = GetPointerData(pointerId);
  return data && data->pointerEnter;
}

// The result points into the map: it stays valid while other pointers come and go, but not once
// this pointer's entry is erased, as happens when a finger lifts.
const PointerEventData* StandaloneInputModule::GetPointerData(int pointerId) const {
  auto at = _pointers.find(pointerId);
  return at == _pointers.end() ? nullptr : &at->second;
}

}  // namespace engine::ui

REFLECT_CLASS(engine::ui::StandaloneInputModule, engine::Component).field("multiClickTime", &engine::ui::StandaloneInputModule::multiClickTime);
