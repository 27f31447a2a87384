/*
 * Turns the frame's mouse, touch and wheel state into press, move, release, wheel and pinch calls
 * on each active map. Feed runs from a frame hook and lays out a map's viewport before feeding it,
 * because Receives tests positions against that viewport. The list _pressedHere carries a press
 * from frame to frame, so that a press begun by other code is neither moved nor released here. The
 * hook's callback holds this object, so the destructor has to take it off the World.
 */
#include "engine/geo/MapInput.h"

#include <algorithm>
#include <cmath>

#include "engine/geo/Map.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::geo {

MapInput::MapInput(World& world) : _world(world) {
  Input::Of(world);  // its hook first, so the frame's events have arrived
  _hook = world.AddFrameHook(FramePhase::Input, [this] { Feed(); });
}

MapInput::~MapInput() { _world.RemoveFrameHook(_hook); }

void MapInput::Feed() {
  // A press that ended elsewhere is forgotten too; otherwise a later press by other code on the
  // same map would pass for one of ours.
  std::erase_if(_pressedHere, [](const Ref<Map>& map) { return !map || !map->pressed(); });
  for (Map* map : _world.FindObjectsOfType<Map>()) {
    if (!map->isActiveAndEnabled()) continue;
    LayViewport(*map);
    _world.Guarded("MapInput on \"" + map->gameObject().name() + "\"", [&] { FeedPointer(*map); });
  }
}

void MapInput::LayViewport(Map& map) const {
  if (const auto* rect = dynamic_cast<const ui::RectTransform*>(&map.transform())) {
    const auto* canvas = map.GetComponentInParent<ui::Canvas>();
    const Camera* camera = canvas ? canvas->eventCamera() : nullptr;
    const auto corners = rect->GetWorldCorners();
    // Corners 0 and 2 are opposite each other; the min and abs below keep the size positive when a
    // scale mirrors the rectangle.
    const Vector2 low = ui::RectTransformUtility::WorldToScreenPoint(camera, corners[0]);
    const Vector2 high = ui::RectTransformUtility::WorldToScreenPoint(camera, corners[2]);
    map.FollowViewport({std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x),
                        std::abs(high.y - low.y)});
  } else if (!map.viewportFixed()) {
    const Screen& screen = Screen::Of(_world);
    map.FollowViewport({0, 0, static_cast<float>(screen.width()), static_cast<float>(screen.height())});
  }
}

bool MapInput::Receives(const Map& map, const Vector2& screen) const {
  if (!map.viewport().Contains(screen)) return false;
  const ui::EventSystem* events = ui::EventSystem::current(_world);
  if (!events) return true;
  const auto hits = events->RaycastAll(screen);
  const GameObject* top = hits.empty() ? nullptr : hits.front().gameObject.get();
  // Walks up from the topmost hit, so a child of the map counts as the map. With no hit at all the
  // map receives; any other hit blocks it.
  for (const Transform* at = top ? &top->transform() : nullptr; at; at = at->parent())
    if (at == &map.transform()) return true;
  return !top;
}

bool MapInput::PressedHere(const Map& map) const {
  return std::any_of(_pressedHere.begin(), _pressedHere.end(), [&](const Ref<Map>& pressed) { return pressed.get() == &map; });
}

void MapInput::FeedPointer(Map& map) {
  const Input& input = Input::Of(_world);
  std::vector<Vector2> fingers;
  for (const Touch& touch : input.touches())
    if (touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled) fingers.push_back(touch.position);
  if (fingers.size() >= 2) {
    // Only the start of a pinch is tested by its midpoint; once pinching, the fingers may leave
    // the viewport.
    if (map.pinching() || Receives(map, (fingers[0] + fingers[1]) / 2.0f)) map.OnPinch(fingers[0], fingers[1]);
    return;
  }
  if (map.pinching()) map.OnPinchEnd();

  const Vector2 pointer = input.mousePosition();
  if (input.GetMouseButtonDown(0) && !map.pressed() && Receives(map, pointer)) {
    map.OnPointerDown(pointer);
    // The map may decline the press, so it is noted only once pressed() confirms it.
    if (map.pressed()) _pressedHere.emplace_back(map);
  }
  // Only a press that came from here is moved and released from here.
  if (map.pressed() && PressedHere(map)) {
    if (input.GetMouseButton(0)) {
      map.OnPointerMove(pointer);
    } else {
      // Forgotten first, so the entry is gone even if OnPointerUp throws.
      std::erase_if(_pressedHere, [&](const Ref<Map>& pressed) { return pressed.get() == &map; });
      map.OnPointerUp(pointer);
    }
  }
  const float notches = input.mouseScrollDelta().y;
  if (notches != 0 && Receives(map, pointer)) map.OnWheel(notches, pointer);
}

}  // namespace engine::geo
