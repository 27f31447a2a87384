/*
 * Forwards a component's play controls to a voice that it shares with the mixer, from Awake until
 * OnDestroy. Play only asks the voice to start; PrepareFrame later does the part that can wait or
 * fail, and logs the failures.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"

// Scenes of tour files hold audio sources too.
REFLECT_CLASS(engine::AudioSource, engine::Component)
    .property("clip", &engine::AudioSource::clip, &engine::AudioSource::SetClip)
    .property("volume", &engine::AudioSource::volume, &engine::AudioSource::SetVolume)
    .property("loop", &engine::AudioSource::loop, &engine::AudioSource::SetLoop)
    .method("Play", &engine::AudioSource::Play)
    .method("Pause", &engine::AudioSource::Pause)
    .method("Stop", &engine::AudioSource::Stop);

namespace engine {

// The voice exists before Awake, so the setters can already pass on a clip, volume or loop.
AudioSource::AudioSource() : _voice(std::make_shared<AudioVoice>()) {}

AudioSource::~AudioSource() = default;

void AudioSource::Awake() { AudioSystem::Of(world()).Register(*this, _voice); }

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { AudioSystem::Of(world()).Unregister(*this, *_voice); }

void AudioSource::SetClip(Ref<AudioClip> clip) {
  _clip = std::move(clip);
  _voice->SetClip(_clip ? _clip->data() : nullptr);
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    LogWarning("AudioSource : Can not play a disabled audio source");
    return;
  }
  if (_clip) _voice->Play();
}

void AudioSource::Pause() { _voice->Pause(); }

void AudioSource::Stop() { _voice->Stop(); }

bool AudioSource::isPlaying() const { return _voice->isPlaying(); }

float AudioSource::time() const { return static_cast<float>(_voice->time()); }

void AudioSource::SetTime(float seconds) { _voice->Seek(seconds); }

void AudioSource::SetVolume(float volume) {
  // 1.5 is stored as 1 and -0.2 as 0, and the voice gets the limited value.
  _volume = volume > 0 ? std::min(volume, 1.0f) : 0.0f;  // NaN too becomes 0
  _voice->SetVolume(_volume);
}

void AudioSource::SetLoop(bool loop) {
  _loop = loop;
  _voice->SetLoop(loop);
}

void AudioSource::PrepareFrame(AudioSystem& system) {
  // The voice holds the clip's data by itself, so it has to be told when the clip is gone.
  if (!_clip && _voice->hasClip()) _voice->SetClip(nullptr);
  if (_voice->state() == AudioVoice::State::Starting) {
    // Called for its effect: the first sound to start opens the output, so a World that plays
    // nothing opens no device.
    system.output();
    if (std::string error = _voice->Start(system.decoder(), system.settings().streamAboveSeconds); !error.empty())
      LogError(error);
  }
  // Checked on every call, not just at a start, so a decode that fails during playback is reported
  // too.
  if (std::string error = _voice->StopIfFailed(); !error.empty()) LogError(error);
}

}  // namespace engine
