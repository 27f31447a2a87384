#pragma once
// A text file of the tour (.txt, .md, .csv, .json, .geojson), read the first
// time its text is needed.
#include <string>

#include "engine/assets/Media.h"

namespace engine {

class TextAsset : public Media {
 public:
  // Larger files are refused rather than read into memory.
  static constexpr std::uintmax_t kMaxBytes = 64u << 20;

  TextAsset() = default;
  // Loads on first use; empty when the file cannot be read.
  const std::string& text();

 protected:
  void OnLoad(const std::filesystem::path& file) override;
  void OnRelease() override;

 private:
  std::string _text;
};

}  // namespace engine
