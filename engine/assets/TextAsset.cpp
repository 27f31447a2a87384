/*
 * Reads a whole text file into memory on the first call of text() and registers the loader for its
 * extensions.
 */
#include "engine/assets/TextAsset.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/assets/MediaLoaders.h"
#include "engine/reflect/Reflect.h"

REFLECT_CLASS(engine::TextAsset, engine::Media);

namespace engine {

namespace {
const bool registered = RegisterMediaLoader<TextAsset>({".txt", ".md", ".csv", ".json", ".geojson"});
}

const std::string& TextAsset::text() {
  Load();
  return _text;
}

void TextAsset::OnLoad(const std::filesystem::path& file) {
  std::error_code error;
  auto size = std::filesystem::file_size(file, error);
  if (error) throw std::runtime_error(error.message());
  // Tested before the file is opened; exactly 64 MiB still passes.
  if (size > kMaxBytes) throw std::runtime_error("the file is larger than " + std::to_string(kMaxBytes >> 20) + " MiB");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("the file cannot be opened");
  std::ostringstream content;
  content << in.rdbuf();
  _text = std::move(content).str();
}

void TextAsset::OnRelease() {
  _text.clear();
  // clear() alone would keep the buffer, so a released text would go on holding its memory.
  _text.shrink_to_fit();
}

}  // namespace engine
