#pragma once
// Base of the textures a material samples: Texture2D and Cubemap. Textures
// are media, so a tour's pictures reach texture fields through the asset store.
#include <string>
#include <utility>

#include "engine/assets/Media.h"

namespace engine {

class TextureLoader;

enum class TextureFormat { RGB24, RGBA32 };
enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Clamp, Repeat };

constexpr int ChannelsOf(TextureFormat format) { return format == TextureFormat::RGB24 ? 3 : 4; }
constexpr TextureFormat FormatOf(int channels) { return channels == 3 ? TextureFormat::RGB24 : TextureFormat::RGBA32; }

class Texture : public Media {
 public:
  Texture() = default;
  explicit Texture(std::string name) { SetName(std::move(name)); }

  virtual int width() const = 0;
  virtual int height() const = 0;

  FilterMode filterMode() const { return _filterMode; }
  void SetFilterMode(FilterMode mode);
  TextureWrapMode wrapMode() const { return _wrapMode; }
  void SetWrapMode(TextureWrapMode mode);

  // For the renderer: brings the GPU copy up to date and returns the GL name
  // to sample, or 0 while the texture has nothing to show (still loading,
  // failed, empty). A file texture not yet loaded starts loading through loader.
  virtual unsigned PrepareForDraw(TextureLoader& loader) = 0;
  virtual unsigned glTarget() const = 0;

 protected:
  // Applies the filter and wrap modes to the GL texture when they changed
  // (or always, for a new one).
  void ApplySampler(unsigned id, bool force);

 private:
  FilterMode _filterMode = FilterMode::Bilinear;
  TextureWrapMode _wrapMode = TextureWrapMode::Clamp;
  bool _samplerChanged = true;
};

}  // namespace engine
