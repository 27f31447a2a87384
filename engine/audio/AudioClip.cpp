/*
 * Builds a clip's ClipData in one of three ways: from a sound file's header, from samples in
 * memory, or through a caller's function that opens readers. The format queries, the load state
 * and the unload all pass through to that shared data.
 */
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
  // Five samples in two channels leave a remainder of 1, half a frame, and are refused; an empty
  // vector passes. The channel check has to come first, since a remainder by zero is undefined.
  if (samples.size() % static_cast<std::size_t>(channels) != 0)
    throw std::invalid_argument("AudioClip : sample count must be a multiple of the channel count");
  return std::make_shared<ClipData>(std::move(samples), channels, frequency);
}
}  // namespace

AudioClip::AudioClip(const std::filesystem::path& path) : _data(FromHeader(path)) {
  SetName(path.stem().string());
  SetSource(path.generic_string(), path);
}

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int frequency)
    : _data(FromSamples(std::move(samples), channels, frequency)) {
  SetName(std::move(name));
}

AudioClip::AudioClip(std::string name, const std::filesystem::path& file,
                     std::function<std::unique_ptr<SampleReader>()> open) {
  // Serves only to read the format and length, and closes when the constructor ends. It must be
  // opened before `open` is moved away below.
  const std::unique_ptr<SampleReader> header = open();
  _data = std::make_shared<ClipData>(file, header->frames(), header->channels(), header->rate(), std::move(open));
  SetName(std::move(name));
  SetSource(file.generic_string(), file);
}

AudioClip::~AudioClip() = default;

// Divides as double because integers would drop the fraction: 72000 frames at 48000 give 1.5, not
// 1.
float AudioClip::length() const { return static_cast<float>(static_cast<double>(samples()) / frequency()); }
std::int64_t AudioClip::samples() const { return _data->frames(); }
int AudioClip::channels() const { return _data->channels(); }
int AudioClip::frequency() const { return _data->rate(); }
AudioDataLoadState AudioClip::loadState() const { return _data->loadState(); }
void AudioClip::UnloadAudioData() { _data->Unload(); }

void AudioClip::Release() {
  UnloadAudioData();
  Media::Release();
}

}  // namespace engine
