/*
 * Drives one audio source from two shared variables: one supplies the clip, the other carries the
 * playback time in both directions. Update writes the source's time into the variable every frame,
 * while ReadPlaybackTimeFromVariable copies it the other way for a seek. Choosing a clip does not
 * start it; Play has to follow.
 */
#include "src/ui/AudioMaster.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "src/data/ContentVariable.h"
#include "src/data/FloatVariable.h"

namespace promenade {

// The other methods use this source without checking it, so the component needs an audio source it
// can find here.
void AudioMaster::Awake() { _audioSource = GetComponent<engine::AudioSource>(); }

void AudioMaster::Play() { _audioSource->Play(); }
void AudioMaster::Pause() { _audioSource->Pause(); }
void AudioMaster::Stop() { _audioSource->Stop(); }

void AudioMaster::SetCurrentAudioClip() {
  // Stopping comes first, so playback also ends on the early returns below, which keep the old
  // clip.
  if (_audioSource->isPlaying()) _audioSource->Stop();
  if (!_currentAudioVariable) {
    engine::Log("AudioMaster : Current Audio Clip Variable is not assigned");
    return;
  }
  engine::Ref<engine::AudioClip> clip = _currentAudioVariable->AttachedAudio();
  if (!clip) return;
  _currentClip = clip;
  _audioSource->SetClip(clip);
}

void AudioMaster::ReadPlaybackTimeFromVariable() {
  // Has to run before the next Update: with 30 in the variable and the source at 12, that Update
  // would write 12 back and lose the seek.
  _audioSource->SetTime(_currentAudioPlaybackTimeVariable->Value());
}

void AudioMaster::Update() { _currentAudioPlaybackTimeVariable->SetValue(_audioSource->time()); }

}  // namespace promenade

using promenade::AudioMaster;
REFLECT_CLASS(AudioMaster)
    .field("_currentAudioVariable", &AudioMaster::_currentAudioVariable)
    .field("_currentAudioPlaybackTimeVariable", &AudioMaster::_currentAudioPlaybackTimeVariable)
    .field("_audioSource", &AudioMaster::_audioSource)
    .field("_currentClip", &AudioMaster::_currentClip)
    .method("Play", &AudioMaster::Play)
    .method("Pause", &AudioMaster::Pause)
    .method("Stop", &AudioMaster::Stop)
    .method("SetCurrentAudioClip", &AudioMaster::SetCurrentAudioClip)
    .method("ReadPlaybackTimeFromVariable", &AudioMaster::ReadPlaybackTimeFromVariable);
