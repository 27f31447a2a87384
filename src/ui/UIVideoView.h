#pragma once
// The video screen: the engine's video player full screen, a play/pause
// button, a seek bar and the time ("0:02 / 0:08"). Responses open it (the
// view stack's ShowView, then the player's Play with the current video
// content's AttachedVideo) and close it (HideView, also from the player's
// error response, so a clip that cannot play leaves the screen at once; the
// view's after-hide response closes the player). The seek bar follows the
// player every frame without seeking; a move of the visitor's seeks.
#include <string>

#include "engine/core/Ref.h"
#include "engine/reflect/Access.h"
#include "src/ui/UIView.h"

namespace engine {
class GameObject;
class VideoPlayer;
}  // namespace engine

namespace engine::ui {
class Slider;
class Text;
}  // namespace engine::ui

namespace promenade {

class UIVideoView : public UIView {
 public:
  // The seek bar's value-changed response (0 to 1).
  void SeekFraction(float fraction);

  // "m:ss / m:ss"
  static std::string TimeText(float time, float length);

  engine::Ref<engine::VideoPlayer> _player;
  engine::Ref<engine::ui::Slider> _seekBar;
  engine::Ref<engine::ui::Text> _timeText;  // may be empty
  // Shown while the player plays, and the other one while it does not.
  engine::Ref<engine::GameObject> _pauseMark;
  engine::Ref<engine::GameObject> _playMark;

 protected:
  void Update() override;

 private:
  REFLECTED(UIVideoView);
};

}  // namespace promenade
