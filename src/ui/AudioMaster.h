#pragma once
// The playing half of the audio guide, next to the scene's audio source: it
// loads the current audio content's clip, plays, pauses, stops and seeks when
// the scene's listeners tell it to, and publishes the playback position every
// frame. It meets the player view only through the shared variables and events.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Access.h"
#include "engine/scene/Component.h"

namespace promenade {

class ContentVariable;
class FloatVariable;

class AudioMaster : public engine::Component {
 public:
  void Play();
  void Pause();
  void Stop();
  // Stops what plays, then takes the current audio content's clip; a content
  // without one leaves the previous clip, stopped.
  void SetCurrentAudioClip();
  // A seek to the position the playback-time variable holds.
  void ReadPlaybackTimeFromVariable();

  const engine::Ref<engine::AudioClip>& currentClip() const { return _currentClip; }

  engine::Ref<ContentVariable> _currentAudioVariable;
  engine::Ref<FloatVariable> _currentAudioPlaybackTimeVariable;

 protected:
  void Awake() override;
  void Update() override;

 private:
  REFLECTED(AudioMaster);
  engine::Ref<engine::AudioSource> _audioSource;
  engine::Ref<engine::AudioClip> _currentClip;
};

}  // namespace promenade
