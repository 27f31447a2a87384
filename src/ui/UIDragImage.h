#pragma once
// A picture of the drag-and-drop game: dragged by the pointer with its grip
// point kept under it, it locks onto its target once closer than the
// validation distance, may then vanish (grows threefold and fades out over a
// second), and reports itself through _onPlaced. A placed picture ignores
// drags until Reset. Screen positions are taken as world positions, which
// holds on a canvas drawn over the screen, where both are pixels.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/events/Response.h"
#include "engine/reflect/Access.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"
#include "src/data/Localized.h"

namespace engine::ui {
class CanvasGroup;
class RectTransform;
}  // namespace engine::ui

namespace promenade {

class UIDragImage : public engine::Component, public engine::ui::IBeginDragHandler, public engine::ui::IDragHandler {
 public:
  // Back at its start, at scale 1, opaque and draggable; a hide animation
  // still running goes on.
  void Reset();
  bool IsPlaced() const { return _placed; }
  // The feedback in the current language (the French one by default).
  std::string Feedback() const;

  void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
  void OnDrag(engine::ui::PointerEventData& eventData) override;

  engine::Ref<engine::ui::RectTransform> _targetTransform;
  float _validationDistance = 10;  // device-independent units (pixels at 1 pixel a unit)
  bool _hideOnPlaced = false;
  Localized<std::string> _feedback;
  engine::Response<UIDragImage&> _onPlaced;

 protected:
  void Awake() override;
  void Start() override;

 private:
  REFLECTED(UIDragImage);
  void Place();
  void Hide();
  void SetTakesInput(bool takesInput);

  engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
  engine::Vector2 _offset{0, 0};
  engine::Vector3 _initialPos{0, 0, 0};
  bool _placed = false;
};

}  // namespace promenade
