/*
 * Turns a content group into a list of its audio contents and moves an index through it, sending
 * the chosen track and the user's actions out through shared variables and events. A rebuild and
 * both step buttons go through SetIndex, which loads the track and then updates the step buttons.
 * The list is a copy, so a change in the group shows only after ResetAudioPlayer runs again.
 * Playback time flows both ways: Update copies the variable to the slider, and
 * SetPlaybackTimeValue writes a large enough slider move back.
 */
#include "src/ui/UIAudioPlayerView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "src/data/Content.h"
#include "src/data/ContentGroup.h"
#include "src/data/ContentGroupVariable.h"
#include "src/data/ContentVariable.h"
#include "src/data/Event.h"
#include "src/data/FloatVariable.h"

namespace promenade {

namespace {
void RaiseIfSet(const engine::Ref<Event>& event) {
  if (event) event->Raise();
}
}  // namespace

// The index is 0 for an empty list as well, so it is the upper bound check that yields the empty
// reference then.
engine::Ref<Content> UIAudioPlayerView::CurrentAudio() const {
  if (_currentIndex < 0 || _currentIndex >= static_cast<int>(_audioContent.size())) return {};
  return _audioContent[static_cast<std::size_t>(_currentIndex)];
}

void UIAudioPlayerView::ResetAudioPlayer() {
  _slider->SetValue(0);
  IsolateAudioContent();
  SetPlayPauseButton(true);
}

void UIAudioPlayerView::IsolateAudioContent() {
  _audioContent.clear();
  _currentIndex = 0;
  const ContentGroup* group = _currentContentGroupVariable->Value().get();
  if (!group) return;
  std::copy_if(group->begin(), group->end(), std::back_inserter(_audioContent),
               [](const engine::Ref<Content>& content) {
                 return content && content->type == Content::ContentType::AUDIO;
               });
  const Content* current = _currentAudioVariable->Value().get();
  // Matched by object identity, not by id. With tracks A, B, C and C current, the index becomes 2;
  // a current audio from another group is not found and the list starts at 0.
  auto found = std::find_if(_audioContent.begin(), _audioContent.end(),
                            [current](const engine::Ref<Content>& content) { return content.get() == current; });
  SetIndex(current && found != _audioContent.end() ? static_cast<int>(found - _audioContent.begin()) : 0);
}

// An index outside the list changes nothing: at index 2 of 3 tracks, Next asks for 3 and the last
// track stays loaded. An empty list refuses even 0.
void UIAudioPlayerView::SetIndex(int index) {
  const int count = static_cast<int>(_audioContent.size());
  if (index < 0 || index >= count) return;
  _currentIndex = index;
  SetAudioContent();
  if (_nextButton && _previousButton) {
    _nextButton->SetInteractable(index < count - 1);
    _previousButton->SetInteractable(index > 0);
  }
}

void UIAudioPlayerView::SetAudioContent() {
  engine::Ref<Content> audio = CurrentAudio();
  if (!audio) return;
  auto* clip = dynamic_cast<engine::AudioClip*>(audio->CurrentAudienceAsset().get());
  // A missing asset and one of another kind both end here, before the slider, the title or the
  // variable is touched.
  if (!clip) {
    engine::LogError("AudioPlayerView : Audio content " + audio->id + " doesn't have an AudioClip attached");
    return;
  }
  // Back to 0 before the range changes, so a position of 200 from a longer track never meets a new
  // maximum of 90.
  _slider->SetValue(0);
  _slider->SetMaxValue(clip->length());
  if (_clipNameText) ShowTrackName(*audio);
  // Set last, so that listeners find the slider and title already on the new track.
  _currentAudioVariable->SetValue(audio);
}

void UIAudioPlayerView::ShowTrackName(const Content& audio) {
  _clipNameText->SetText(audio.Title().value_or("") + " (" + std::to_string(_currentIndex + 1) + "/" +
                         std::to_string(_audioContent.size()) + ")");
}

void UIAudioPlayerView::Play() {
  SetPlayPauseButton(false);
  RaiseIfSet(_audioPlayEvent);
}

void UIAudioPlayerView::Pause() {
  SetPlayPauseButton(true);
  RaiseIfSet(_audioPauseEvent);
}

void UIAudioPlayerView::Next() {
  SetIndex(_currentIndex + 1);
  Play();
}

void UIAudioPlayerView::Previous() {
  SetIndex(_currentIndex - 1);
  Play();
}

void UIAudioPlayerView::SetPlayPauseButton(bool play) {
  _playButton->gameObject().SetActive(play);
  _pauseButton->gameObject().SetActive(!play);
}

void UIAudioPlayerView::SetPlaybackTimeValue(float value) {
  // With playback at 30, a slider value of 30.4 is ignored and 45 counts as a seek; a difference
  // of exactly the threshold does not.
  if (std::abs(value - _currentAudioPlaybackTimeVariable->Value()) <= kSeekThreshold) return;
  // Written before the event, so its listeners read the new position.
  _currentAudioPlaybackTimeVariable->SetValue(value);
  RaiseIfSet(_playbackTimeUserInputEvent);
}

void UIAudioPlayerView::Update() {
  const float playbackTime = _currentAudioPlaybackTimeVariable->Value();
  // Back at 0 while the slider stands elsewhere: the track ended or was stopped.
  if (playbackTime == 0 && _slider->value() != 0) SetPlayPauseButton(true);
  // Must follow the check above, which needs the slider's old place: when the time falls from 42
  // to 0, the slider still stands at 42. A track just started has both at 0 and keeps its pause
  // button.
  _slider->SetValue(playbackTime);
}

}  // namespace promenade

using promenade::UIAudioPlayerView;
REFLECT_CLASS(UIAudioPlayerView, promenade::UIView)
    .field("_audioPlayEvent", &UIAudioPlayerView::_audioPlayEvent)
    .field("_audioPauseEvent", &UIAudioPlayerView::_audioPauseEvent)
    .field("_playbackTimeUserInputEvent", &UIAudioPlayerView::_playbackTimeUserInputEvent)
    .field("_currentAudioVariable", &UIAudioPlayerView::_currentAudioVariable)
    .field("_currentContentGroupVariable", &UIAudioPlayerView::_currentContentGroupVariable)
    .field("_currentAudioPlaybackTimeVariable", &UIAudioPlayerView::_currentAudioPlaybackTimeVariable)
    .field("_slider", &UIAudioPlayerView::_slider)
    .field("_clipNameText", &UIAudioPlayerView::_clipNameText)
    .field("_playButton", &UIAudioPlayerView::_playButton)
    .field("_pauseButton", &UIAudioPlayerView::_pauseButton)
    .field("_nextButton", &UIAudioPlayerView::_nextButton)
    .field("_previousButton", &UIAudioPlayerView::_previousButton)
    .field("_currentIndex", &UIAudioPlayerView::_currentIndex)
    .field("_audioContent", &UIAudioPlayerView::_audioContent)
    .method("ResetAudioPlayer", &UIAudioPlayerView::ResetAudioPlayer)
    .method("SetAudioContent", &UIAudioPlayerView::SetAudioContent)
    .method("Play", &UIAudioPlayerView::Play)
    .method("Pause", &UIAudioPlayerView::Pause)
    .method("Next", &UIAudioPlayerView::Next)
    .method("Previous", &UIAudioPlayerView::Previous)
    .method("SetPlayPauseButton", &UIAudioPlayerView::SetPlayPauseButton)
    .method("SetPlaybackTimeValue", &UIAudioPlayerView::SetPlaybackTimeValue);
