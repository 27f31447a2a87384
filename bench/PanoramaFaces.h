#pragma once
// Six 2048 x 2048 photograph-like cube faces and a 4096 x 2048 equirectangular
// picture for the panorama benchmarks: smooth light, texture noise and hard
// edges, so JPEG decoding works as hard as on real pictures. Written once to a
// temporary folder as JPEG files.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/render/ImageCodec.h"

namespace promenade::bench {

inline constexpr int kFaceSize = 2048;

// A width x height picture in the same manner; seed varies it.
inline engine::Image PhotoLikePicture(int width, int height, int seed) {
  engine::Image image(width, height, 3);
  std::mt19937 random(1234 + seed);
  std::normal_distribution<float> grain(0.0f, 9.0f);
  const float phase = seed * 0.7f;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = image.Row(y);
    for (int x = 0; x < width; ++x) {
      const float u = static_cast<float>(x) / height, v = static_cast<float>(y) / height;
      const float light = 110 + 60 * std::sin(u * 3.1f + phase) * std::cos(v * 2.3f - phase);
      const float stones = ((x / 97 + y / 61 + seed) % 3) * 18.0f;  // blocks with hard edges
      const float detail = 25 * std::sin(u * 180 + std::sin(v * 40) * 3) * std::sin(v * 150);
      for (int c = 0; c < 3; ++c) {
        const float value = light + stones + detail * (0.6f + 0.2f * c) + grain(random) + c * 12 - 12;
        row[x * 3 + c] = static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f));
      }
    }
  }
  return image;
}

inline engine::Image PhotoLikeFace(int face, int size = kFaceSize) { return PhotoLikePicture(size, size, face); }

// A JPEG file (quality 90) in the benchmarks' temporary folder, written once.
inline std::filesystem::path BenchJpeg(const std::string& name, const std::function<engine::Image()>& make) {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "promenade-bench-faces";
  std::filesystem::create_directories(folder);
  std::filesystem::path path = folder / name;
  if (!std::filesystem::exists(path)) {
    auto bytes = engine::EncodeJpeg(make(), 90);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  return path;
}

// The six faces as JPEG files (quality 90), made on first use.
inline const std::vector<std::filesystem::path>& FaceFiles() {
  static const std::vector<std::filesystem::path> files = [] {
    std::vector<std::filesystem::path> paths;
    for (int face = 0; face < 6; ++face)
      paths.push_back(BenchJpeg("face" + std::to_string(face) + ".jpg", [face] { return PhotoLikeFace(face); }));
    return paths;
  }();
  return files;
}

// A 4096 x 2048 equirectangular picture as a JPEG file, made on first use.
inline const std::filesystem::path& EquirectangularFile() {
  static const std::filesystem::path file =
      BenchJpeg("equirectangular-4096.jpg", [] { return PhotoLikePicture(4096, 2048, 7); });
  return file;
}

}  // namespace promenade::bench
