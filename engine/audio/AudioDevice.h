#pragma once
// The sound device, opened through SDL audio: its callback pulls stereo float
// frames from the mixer. SDL_AUDIODRIVER picks SDL's driver ("disk" writes the
// samples to SDL_DISKAUDIOFILE, "dummy" discards them in real time).
#include <cstdint>
#include <string>

namespace engine {

class AudioMixer;

class AudioDevice {
 public:
  // Throws std::runtime_error with SDL's reason when no device opens.
  explicit AudioDevice(AudioMixer& mixer);
  // Stops the callback before it returns.
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // SDL's name of the driver in use ("pulseaudio", "alsa", "disk", ...).
  const std::string& driver() const { return _driver; }

 private:
  std::uint32_t _device = 0;
  std::string _driver;
};

}  // namespace engine
