#pragma once
// Plays an audio clip. Play starts it on the next frame, once its samples are
// decoded (that frame waits for them), and continues after a Pause; Stop
// rewinds. At the end of the clip the source stops and its time returns to 0,
// unless it loops. time() follows the sound device when there is one, and the
// World's frame time with the silent sink.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSystem;
class AudioVoice;

class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  const Ref<AudioClip>& clip() const { return _clip; }
  // Stops, rewinds and takes the clip (or none).
  void SetClip(Ref<AudioClip> clip);

  // Does nothing without a clip or while playing. A source that is not
  // active and enabled logs "AudioSource : Can not play a disabled audio source".
  void Play();
  void Pause();
  void Stop();
  // From Play until Pause, Stop or the end of the clip.
  bool isPlaying() const;

  // Playback position in seconds; setting it seeks, clamped to the clip.
  float time() const;
  void SetTime(float seconds);
  // 0 to 1.
  float volume() const { return _volume; }
  void SetVolume(float volume);
  bool loop() const { return _loop; }
  void SetLoop(bool loop);

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;
  // Frame hook: lets go of a destroyed clip, starts what was asked to play,
  // stops what failed to decode.
  void PrepareFrame(AudioSystem& system);

  Ref<AudioClip> _clip;
  float _volume = 1;
  bool _loop = false;
  std::shared_ptr<AudioVoice> _voice;
};

}  // namespace engine
