#pragma once
// Measures of a mixed signal: level and pitch, for checking what came out.
#include <cmath>
#include <cstddef>
#include <vector>

namespace promenade::testing {

// One channel of interleaved stereo frames.
inline std::vector<float> Channel(const std::vector<float>& stereo, int channel) {
  std::vector<float> out;
  for (std::size_t i = static_cast<std::size_t>(channel); i < stereo.size(); i += 2) out.push_back(stereo[i]);
  return out;
}

// The part between the first and the last sample louder than `threshold`.
inline std::vector<float> Audible(const std::vector<float>& samples, float threshold = 0.01f) {
  std::size_t first = 0;
  while (first < samples.size() && std::fabs(samples[first]) <= threshold) ++first;
  std::size_t last = samples.size();
  while (last > first && std::fabs(samples[last - 1]) <= threshold) --last;
  return {samples.begin() + static_cast<std::ptrdiff_t>(first), samples.begin() + static_cast<std::ptrdiff_t>(last)};
}

inline double Rms(const std::vector<float>& samples) {
  double sum = 0;
  for (float s : samples) sum += static_cast<double>(s) * s;
  return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// From the upward zero crossings, timed to a fraction of a sample.
inline double Pitch(const std::vector<float>& samples, int rate) {
  double first = -1, last = -1;
  int crossings = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    if (samples[i - 1] < 0 && samples[i] >= 0) {
      const double at = static_cast<double>(i - 1) + samples[i - 1] / (samples[i - 1] - samples[i]);
      if (first < 0) first = at;
      last = at;
      ++crossings;
    }
  }
  return crossings < 2 ? 0 : (crossings - 1) * rate / (last - first);
}

}  // namespace promenade::testing
