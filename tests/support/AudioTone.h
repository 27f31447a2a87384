#pragma once
// Test sounds made in code: sine tones as samples, as clips, or written to a
// file in any format libsndfile writes.
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace promenade::testing {

struct Tone {
  float hz = 440;
  float seconds = 1;
  int frequency = 48000;  // samples per second
  float amplitude = 0.5f;
  int channels = 1;
};

// Interleaved; every channel carries the same tone.
inline std::vector<float> ToneSamples(const Tone& tone) {
  const auto frames = static_cast<std::size_t>(std::lround(tone.seconds * tone.frequency));
  std::vector<float> samples;
  samples.reserve(frames * static_cast<std::size_t>(tone.channels));
  for (std::size_t i = 0; i < frames; ++i) {
    const double phase = 2 * std::numbers::pi * tone.hz * static_cast<double>(i) / tone.frequency;
    for (int c = 0; c < tone.channels; ++c) samples.push_back(tone.amplitude * static_cast<float>(std::sin(phase)));
  }
  return samples;
}

inline std::unique_ptr<engine::AudioClip> ToneClip(const Tone& tone, std::string name = "tone") {
  return std::make_unique<engine::AudioClip>(std::move(name), ToneSamples(tone), tone.channels, tone.frequency);
}

// `format` is a libsndfile format, as SF_FORMAT_OGG | SF_FORMAT_VORBIS.
inline void WriteSoundFile(const std::filesystem::path& path, const std::vector<float>& samples, int channels,
                           int frequency, int format) {
  SF_INFO info{};
  info.samplerate = frequency;
  info.channels = channels;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) throw std::runtime_error("cannot write " + path.string() + ": " + sf_strerror(nullptr));
  sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()) / channels);
  sf_close(file);
}

inline void WriteTone(const std::filesystem::path& path, const Tone& tone, int format) {
  WriteSoundFile(path, ToneSamples(tone), tone.channels, tone.frequency, format);
}

}  // namespace promenade::testing
