#pragma once
// The drag-and-drop game's view: shows the feedback of the picture just
// placed and, the moment every picture of the game is placed, runs its
// finished response and unlocks the game content. The pictures and their
// targets are laid out in the scene; each picture's placed response calls
// OnDragImagePlaced.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/events/Response.h"
#include "engine/reflect/Access.h"
#include "src/ui/UIView.h"

namespace engine::ui {
class Text;
}

namespace promenade {

class ContentVariable;
class UIDragImage;

class UIDragAndDropView : public UIView {
 public:
  // Starts the game again; the game content stays unlocked.
  void ResetAllDragImages();
  void OnDragImagePlaced(UIDragImage& dragImage);

  engine::Response<> _onFinished;
  engine::Ref<ContentVariable> _currentGameVariable;
  engine::Ref<engine::ui::Text> _feedbackText;
  std::vector<engine::Ref<UIDragImage>> _dragImages;

 private:
  REFLECTED(UIDragAndDropView);
  bool AllPlaced() const;
};

}  // namespace promenade
