/*
 * Opens an SDL output in the mixer's rate and channel count; SDL then calls Pull, which mixes
 * straight into SDL's buffer. The device keeps a pointer to the mixer, so the mixer must outlive
 * it.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL2/SDL.h>

#include <stdexcept>

#include "engine/audio/AudioMixer.h"

namespace engine {

namespace {
constexpr int kCallbackFrames = 1024;

void Pull(void* mixer, Uint8* stream, int bytes) {
  // Two channels of 4-byte floats make 8 bytes a frame, so 8192 bytes are 1024 frames.
  const int frames = bytes / static_cast<int>(sizeof(float) * AudioMixer::kChannels);
  static_cast<AudioMixer*>(mixer)->Mix(reinterpret_cast<float*>(stream), frames, false);
}
}  // namespace

AudioDevice::AudioDevice(AudioMixer& mixer) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) throw std::runtime_error(std::string("SDL audio did not start: ") + SDL_GetError());
  SDL_AudioSpec wanted{};
  wanted.freq = AudioMixer::kOutputRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = AudioMixer::kChannels;
  wanted.samples = kCallbackFrames;
  wanted.callback = Pull;
  wanted.userdata = &mixer;
  // No changes allowed: SDL converts to whatever the hardware takes.
  _device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (_device == 0) {
    // Copied before the subsystem quits, which could change SDL's message. The quit is needed here
    // because a throwing constructor never reaches the destructor.
    const std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    throw std::runtime_error("no sound device opened: " + reason);
  }
  _driver = SDL_GetCurrentAudioDriver();
  SDL_PauseAudioDevice(_device, 0);
}

AudioDevice::~AudioDevice() {
  SDL_CloseAudioDevice(_device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace engine
