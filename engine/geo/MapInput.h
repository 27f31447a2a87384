#pragma once
// Brings the visitor's input to every shown Map of a World, each frame in
// the Input phase after the engine's Input has taken the frame's events:
// first the map's viewport is laid on its RectTransform's rectangle when its
// object has one, else on the whole screen unless SetViewport fixed it; then
// the primary button presses, drags and releases, the wheel zooms, and two
// fingers pinch. A press or a wheel turn over a user-interface element other
// than the map's own object (or its children) is left to the interface.
//
// One per World (MapInput::Of(world)); MapRenderer makes it for its World.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/World.h"

namespace engine::geo {

class Map;
struct ScreenRect;

class MapInput {
 public:
  explicit MapInput(World& world);
  ~MapInput();
  MapInput(const MapInput&) = delete;
  MapInput& operator=(const MapInput&) = delete;

  static MapInput& Of(World& world) { return world.State<MapInput>(); }

 private:
  void Feed();
  void LayViewport(Map& map) const;
  void FeedPointer(Map& map);
  // Inside the viewport and not on another user-interface element.
  bool Receives(const Map& map, const Vector2& screen) const;
  bool PressedHere(const Map& map) const;

  World& _world;
  World::HookId _hook;
  std::vector<Ref<Map>> _pressedHere;  // maps whose press came from Input
};

}  // namespace engine::geo
