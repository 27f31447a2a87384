#include "engine/audio/AudioClip.h"

#include <stdexcept>

#include "engine/assets/MediaLoaders.h"
#include "engine/audio/ClipData.h"
#include "engine/audio/SoundFile.h"
#include "engine/reflect/Reflect.h"

REFLECT_CLASS(engine::AudioClip, engine::Media);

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

const bool registered = RegisterMediaLoader<AudioClip>({".wav", ".flac", ".ogg", ".opus", ".mp3"});
}  // namespace

AudioClip::AudioClip() = default;

AudioClip::AudioClip(const std::filesystem::path& path) : _data(FromHeader(path)) {
  SetName(path.stem().string());
  SetSource(path.string(), path);
}

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int frequency)
    : _data(FromSamples(std::move(samples), channels, frequency)) {
  SetName(std::move(name));
}

AudioClip::~AudioClip() = default;

void AudioClip::OnLoad(const std::filesystem::path& file) { _data = FromHeader(file); }

// A file the store named that cannot be read plays as silence of length 0;
// Media::Load has logged why.
const std::shared_ptr<ClipData>& AudioClip::data() const {
  if (!_data && !const_cast<AudioClip*>(this)->Load()) _data = FromSamples({}, 1, 1);
  return _data;
}

float AudioClip::length() const { return static_cast<float>(static_cast<double>(samples()) / frequency()); }
std::int64_t AudioClip::samples() const { return data()->frames(); }
int AudioClip::channels() const { return data()->channels(); }
int AudioClip::frequency() const { return data()->rate(); }
AudioDataLoadState AudioClip::loadState() const { return data()->loadState(); }
void AudioClip::UnloadAudioData() { data()->Unload(); }

}  // namespace engine
