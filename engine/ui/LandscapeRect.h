#pragma once
// A rectangle's placement for a screen wider than tall: while the screen is
// held sideways (or is a desktop window), the values given here replace the
// scene's own, which come back when it stands upright. A value left out stays
// the scene's, so a side panel that slides along x can change its height
// alone: the values left out are never touched. A top bar's two rows of a
// phone held upright become one this way. The values it is given should be
// ones nothing else moves.
#include <optional>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/ILayoutElement.h"

namespace engine::ui {

class LandscapeRect : public Component, public ILayoutSelfController {
 public:
  std::optional<Vector2> anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;

  void SetLayoutHorizontal() override { Apply(); }
  void SetLayoutVertical() override { Apply(); }

 protected:
  void OnEnable() override { Apply(); }
  void OnDisable() override;

 private:
  struct Placement {
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  };
  void Apply();
  void Place(bool sideways);

  std::optional<Placement> _scene;  // as the scene gave it, read at the first layout
};

}  // namespace engine::ui
