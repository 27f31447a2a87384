/*
 * Holds the list of voices and sums them into the caller's buffer, which starts as silence. One
 * mutex covers the list and the rendering, so once Remove returns, no mix is still using that
 * voice.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>

#include "engine/audio/AudioVoice.h"

namespace engine {

AudioMixer::AudioMixer(AudioDecoder& decoder) : _decoder(decoder) {}

void AudioMixer::Add(std::shared_ptr<AudioVoice> voice) {
  std::lock_guard lock(_mutex);
  _voices.push_back(std::move(voice));
}

void AudioMixer::Remove(const AudioVoice& voice) {
  std::lock_guard lock(_mutex);
  // Compares addresses, so removing a voice that is not listed does nothing.
  std::erase_if(_voices, [&](const auto& v) { return v.get() == &voice; });
}

void AudioMixer::Mix(float* stereo, int frames, bool wait) {
  std::fill(stereo, stereo + static_cast<std::ptrdiff_t>(frames) * kChannels, 0.0f);
  const AudioVoice::Fetch fetch{_decoder, wait};
  std::lock_guard lock(_mutex);
  for (const auto& voice : _voices) voice->Render(stereo, frames, kOutputRate, fetch);
  // Several loud voices must not wrap around in the device's integer format.
  std::for_each(stereo, stereo + static_cast<std::ptrdiff_t>(frames) * kChannels,
                [](float& sample) { sample = std::clamp(sample, -1.0f, 1.0f); });
}

}  // namespace engine
