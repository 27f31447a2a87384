#pragma once
// Something drawn on the map that a tap can hit: a marker or a drawn line or
// polygon. The map raises OnClick of the topmost shown element under a tap;
// hidden elements are never hit.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/events/Signal.h"

namespace engine::geo {

class Map;

class MapElement : public Object {
 public:
  using Object::Object;

  // Raised with the element itself, so one handler can serve many elements.
  Signal<MapElement&> OnClick;

  virtual bool IsShown() const = 0;
  // Whether a tap at the screen point (pixels) lands on the element as the
  // map shows it now; false while it is hidden.
  virtual bool HitTest(const Map& map, const Vector2& screen) const = 0;
};

}  // namespace engine::geo
