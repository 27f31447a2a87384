#pragma once
// Offers the quiz on a POI's screen: shown only to children and never at the
// one excluded POI; its click raises the event bound to the current POI, or
// the default event at a POI without a binding.
#include <map>

#include "engine/core/Ref.h"
#include "engine/reflect/Access.h"
#include "src/ui/UIView.h"

namespace engine::ui {
class Button;
}

namespace promenade {

class Content;
class ContentVariable;
class Event;

class UIQuizButton : public UIView {
 public:
  // Shows or hides the button for the current POI at once (IsVisible stays)
  // and, when shown, binds its click; only the editor's listeners and one
  // added here remain on the click.
  void Setup();

  engine::Ref<ContentVariable> _currentPOIVariable;
  engine::Ref<Content> _excludePOI;
  engine::Ref<Event> _defaultEvent;
  std::map<engine::Ref<Content>, engine::Ref<Event>> _bindings;

 protected:
  void Start() override;

 private:
  REFLECTED(UIQuizButton);
  bool IsOffered(const Content* poi) const;
  void SetOffered(bool offered);
  engine::Ref<Event> EventFor(const engine::Ref<Content>& poi) const;

  engine::Ref<engine::ui::Button> _button;
};

}  // namespace promenade
