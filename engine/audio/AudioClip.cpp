#include "engine/audio/AudioClip.h"

#include <stdexcept>

#include "engine/audio/ClipData.h"
#include "engine/audio/SoundFile.h"

namespace engine {

namespace {
std::shared_ptr<ClipData> FromHeader(const std::filesystem::path& path) {
  const SoundFile header(path);
  return std::make_shared<ClipData>(path, header.frames(), header.channels(), header.rate());
}

std::shared_ptr<ClipData> FromSamples(std::vector<float> samples, int channels, int frequency) {
  if (channels < 1) throw std::invalid_argument("AudioClip : channels must be at least 1");
  if (frequency < 1) throw std::invalid_argument("AudioClip : frequency must be at least 1");
  if (samples.size() % static_cast<std::size_t>(channels) != 0)
    throw std::invalid_argument("AudioClip : sample count must be a multiple of the channel count");
  return std::make_shared<ClipData>(std::move(samples), channels, frequency);
}
}  // namespace

AudioClip::AudioClip(const std::filesystem::path& path) : Object(path.stem().string()), _data(FromHeader(path)) {}

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int frequency)
    : Object(std::move(name)), _data(FromSamples(std::move(samples), channels, frequency)) {}

AudioClip::~AudioClip() = default;

float AudioClip::length() const { return static_cast<float>(static_cast<double>(samples()) / frequency()); }
std::int64_t AudioClip::samples() const { return _data->frames(); }
int AudioClip::channels() const { return _data->channels(); }
int AudioClip::frequency() const { return _data->rate(); }
const std::filesystem::path& AudioClip::path() const { return _data->path(); }
AudioDataLoadState AudioClip::loadState() const { return _data->loadState(); }
void AudioClip::UnloadAudioData() { _data->Unload(); }

}  // namespace engine
