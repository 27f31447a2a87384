#pragma once
// A World's audio: its decode thread, its mixer, the output the mix goes to
// (the sound device, or the silent sink that follows frame time) and the
// frame hook that starts sources asked to play. One per World, made on first use.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSettings.h"
#include "engine/core/Ref.h"
#include "engine/scene/World.h"

namespace engine {

class AudioDevice;
class AudioSource;
class AudioVoice;

class AudioSystem {
 public:
  explicit AudioSystem(World& world);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  static AudioSystem& Of(World& world);

  // Device or Silent: where the mix goes. Chosen from AudioSettings (and
  // PROMENADE_AUDIO_OUTPUT) and opened on first use, that is when a source
  // first starts; fixed from then on.
  AudioOutput output();
  // SDL's driver when the output is the device; empty otherwise.
  std::string driver() const;

  AudioDecoder& decoder() { return _decoder; }
  const AudioSettings& settings() const;

  void Register(AudioSource& source, std::shared_ptr<AudioVoice> voice);
  void Unregister(AudioSource& source, const AudioVoice& voice);

 private:
  void OnFrame();
  AudioOutput Open(AudioOutput choice);
  void PullSilentFrames(double seconds);

  World& _world;
  AudioDecoder _decoder;
  AudioMixer _mixer{_decoder};
  std::unique_ptr<AudioDevice> _device;  // closed before the mixer and the decoder go
  std::optional<AudioOutput> _output;
  double _silentFramesOwed = 0;
  std::vector<float> _silentBuffer;
  std::vector<Ref<AudioSource>> _sources;
  World::HookId _hook;
};

}  // namespace engine
