#pragma once
// A clickable entry standing for one content: spawned by the content lists,
// carried by every hotspot template, placed by hand (one per POI on a menu).
// A click stores the content in the entry's variable (whose listeners run at
// once, before the content is marked), marks the content as seen, then runs
// the seen response and the click response. An entry whose content was seen
// before it starts runs its seen response before its first frame.
#include "engine/core/Ref.h"
#include "engine/events/Response.h"
#include "engine/reflect/Access.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace promenade {

class Content;
class ContentVariable;

class UIContentEntry : public engine::Component, public engine::ui::IPointerClickHandler {
 public:
  void OnPointerClick(engine::ui::PointerEventData& eventData) override;

  // What the lists do for each content: a copy of the template under the
  // parent, keeping the template's local layout, whose first text label
  // (depth first from the copy's root) shows the content's title and whose
  // first entry stands for the content, set before the entry's first frame.
  static engine::GameObject& Spawn(const engine::GameObject& entryTemplate, engine::Transform& parent,
                                   const engine::Ref<Content>& content);

  engine::Ref<Content> attachedContent;
  engine::Ref<ContentVariable> _variableToSet;
  engine::Response<> _onClick;
  engine::Response<> _ifSeen;

 protected:
  void Start() override;

 private:
  REFLECTED(UIContentEntry);
};

}  // namespace promenade
