#pragma once
// The audio guide's screen: the current group's audio contents as a play
// list that stops at both ends, the current title with its place in the
// list, a play or a pause button, previous and next buttons and a seek bar.
// It never talks to the AudioMaster: it writes the current-audio variable
// and raises the play, pause and seek events, and follows the playback-time
// variable every frame. It opens paused and never starts playback itself.
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/Access.h"
#include "src/ui/UIView.h"

namespace engine::ui {
class Button;
class Slider;
class Text;
}  // namespace engine::ui

namespace promenade {

class Content;
class ContentGroupVariable;
class ContentVariable;
class Event;
class FloatVariable;

class UIAudioPlayerView : public UIView {
 public:
  // Seeks come only from moves of the slider larger than this; the view's own
  // per-frame move of the slider stays below it.
  static constexpr float kSeekThreshold = 1.0f;  // seconds

  // Rebuilds the play list from the current group, starting at the current
  // audio content when the list holds it, and shows the play button.
  void ResetAudioPlayer();
  // Shows the current track and makes it the current audio content.
  void SetAudioContent();
  void Play();
  void Pause();
  // Both end in Play, also at an end of the list where the track stays.
  void Next();
  void Previous();
  // The play button shows when `play` is true, the pause button otherwise.
  void SetPlayPauseButton(bool play);
  // The slider's value-changed response: a move of more than kSeekThreshold
  // from the playback time is the user's seek.
  void SetPlaybackTimeValue(float value);

  // None while the play list is empty.
  engine::Ref<Content> CurrentAudio() const;
  int currentIndex() const { return _currentIndex; }
  const std::vector<engine::Ref<Content>>& audioContent() const { return _audioContent; }

  engine::Ref<Event> _audioPlayEvent;
  engine::Ref<Event> _audioPauseEvent;
  engine::Ref<Event> _playbackTimeUserInputEvent;
  engine::Ref<ContentVariable> _currentAudioVariable;
  engine::Ref<ContentGroupVariable> _currentContentGroupVariable;
  engine::Ref<FloatVariable> _currentAudioPlaybackTimeVariable;
  engine::Ref<engine::ui::Slider> _slider;
  engine::Ref<engine::ui::Text> _clipNameText;  // may be empty
  engine::Ref<engine::ui::Button> _playButton;
  engine::Ref<engine::ui::Button> _pauseButton;
  engine::Ref<engine::ui::Button> _nextButton;      // may be empty
  engine::Ref<engine::ui::Button> _previousButton;  // may be empty

 protected:
  void Update() override;

 private:
  REFLECTED(UIAudioPlayerView);
  void IsolateAudioContent();
  void SetIndex(int index);
  void ShowTrackName(const Content& audio);

  std::int32_t _currentIndex = 0;
  std::vector<engine::Ref<Content>> _audioContent;
};

}  // namespace promenade
