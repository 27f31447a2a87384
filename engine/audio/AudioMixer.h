#pragma once
// Sums the playing voices into stereo float frames at the output rate. The
// audio callback pulls from it on the device; with the silent sink the frame
// hook pulls the frames one frame time covers, so playback follows frame time.
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class AudioDecoder;
class AudioVoice;

class AudioMixer {
 public:
  static constexpr int kChannels = 2;
  static constexpr int kOutputRate = 48000;

  explicit AudioMixer(AudioDecoder& decoder);
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  void Add(std::shared_ptr<AudioVoice> voice);
  void Remove(const AudioVoice& voice);

  // Writes `frames` stereo frames, interleaved. With `wait`, a voice whose
  // samples are not decoded yet waits for them (deterministic, main thread);
  // without, it falls silent and holds its place (the audio callback).
  void Mix(float* stereo, int frames, bool wait);

 private:
  AudioDecoder& _decoder;
  std::mutex _mutex;
  std::vector<std::shared_ptr<AudioVoice>> _voices;
};

}  // namespace engine
