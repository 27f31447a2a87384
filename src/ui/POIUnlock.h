#pragma once
// The tour's progression on a screen of POI buttons: contents unlock one
// after another in the order of their index, the next content's button
// becomes usable, children may use only the buttons of unlocked contents,
// and a response runs once, for the life of the component, when the last
// content is unlocked. Reset starts the progression over. The locked flags
// live on the content assets, so every screen shares the progression.
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/events/Response.h"
#include "engine/reflect/Access.h"
#include "engine/scene/Component.h"

namespace engine {
class Sprite;
}
namespace engine::ui {
class Button;
}

namespace promenade {

class Content;

class POIUnlock : public engine::Component {
 public:
  // One content of the progression and its button; walked in the order the
  // scene lists them.
  struct Binding {
    engine::Ref<Content> key;
    engine::Ref<engine::ui::Button> value;
  };

  void Unlock();
  void Reset();

  engine::Ref<engine::Sprite> _poiUnseenSprite;
  engine::Response<> _onFinished;
  // The contents' indices are expected to run from 1 to the number of bindings.
  std::vector<Binding> _bindings;

 protected:
  void Start() override;

 private:
  REFLECTED(POIUnlock);
  void SetInteractable(std::int32_t index);
  void Finish();
  void ReportBinding(std::size_t position, const Binding& binding) const;

  bool _finished = false;
};

}  // namespace promenade
