#pragma once
// A 2D picture with 8-bit RGB or RGBA pixels, (0, 0) at its bottom-left.
//
// Made at run time (from a size or from pixels), it keeps its pixels on the CPU
// for its whole life, since nothing could bring them back. Made from a file, it
// is a stored picture: it reads its file when first needed (decoded on a worker
// when first drawn, at once when its pixels are asked for), keeps the pixels on
// the CPU until it is first drawn, then only on the GPU; Release frees both and
// a later use loads the file again.
//
// Pixel edits (SetPixel, SetPixels, SetImage) reach the GPU with Apply.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLoader.h"

namespace engine {

class Texture2D : public Texture {
 public:
  enum class LoadState { NotLoaded, Loading, Loaded, Failed };

  // Transparent black pixels.
  Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32);
  explicit Texture2D(Image pixels);
  // Named after the file's stem; nothing is read yet.
  explicit Texture2D(std::filesystem::path file);
  ~Texture2D() override;

  // A file texture not yet loaded reads them from the file's header.
  int width() const override;
  int height() const override;
  // Pictures from files decode to RGBA.
  TextureFormat format() const { return _format; }

  bool isCreatedAtRunTime() const { return !_file; }
  const std::optional<std::filesystem::path>& file() const { return _file; }

  LoadState loadState() const { return _loadState; }
  bool isLoaded() const override { return _loadState == LoadState::Loaded; }
  // Why the last load failed.
  const std::string& loadError() const override { return _loadError; }
  // Reads and decodes the file now (no-op when loaded). Failures are logged
  // and reported by loadState and loadError.
  bool Load() override;
  // Frees the GPU copy, and for a file texture the CPU copy too.
  void Release() override;
  // Frees the picture and keeps its file from loading from now on, as a
  // failed load with the reason (logged once).
  void Refuse(const std::string& reason);
  bool isRefused() const { return _refused; }

  bool hasPixelsOnCpu() const { return !_pixels.empty(); }
  bool isResident() const { return _gpu.alive(); }
  // A file texture whose pixels code has not changed: Release loses nothing,
  // since the file brings the same pixels back.
  bool isReloadable() const { return _file && !_edited; }
  // The memory its pixels take now on the CPU and on the GPU.
  std::size_t cpuBytes() const { return _pixels.pixels.size(); }
  std::size_t gpuBytes() const;

  // Pixel access loads a file texture first. Coordinates out of the texture
  // throw std::out_of_range; blocks are row by row from the bottom-left.
  Color GetPixel(int x, int y);
  std::vector<Color> GetPixels();
  std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight);
  void SetPixel(int x, int y, const Color& color);
  void SetPixels(std::span<const Color> colors);
  void SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors);
  // The raw pixels; replacing them may change the size and format.
  const Image& image();
  void SetImage(Image pixels);
  // Marks the CPU pixels as the texture's content for the next draw.
  void Apply();

  // Sends the CPU pixels to the GPU now, when a context is current. A picture
  // larger than the GPU allows is scaled down first, once, with a warning.
  bool Upload();

  unsigned PrepareForDraw(TextureLoader& loader) override;
  unsigned glTarget() const override;

 private:
  friend class TextureLoader;

  // The asynchronous load's two ends: the ticket tells a result that arrives
  // after a Release or a synchronous load apart from the one still expected.
  std::uint64_t BeginLoad();
  // False when the result is no longer wanted.
  bool FinishLoad(std::uint64_t ticket, DecodeResult&& result);
  void Report(const DecodeResult& result);
  void ReadHeader() const;
  void Adopt(Image pixels);
  void Fail(const std::string& error);
  bool EnsurePixels();
  std::string displayName() const;

  std::optional<std::filesystem::path> _file;
  Image _pixels;
  mutable int _width = 0;
  mutable int _height = 0;
  TextureFormat _format = TextureFormat::RGBA32;
  mutable bool _sizeKnown = false;
  LoadState _loadState = LoadState::Loaded;
  std::string _loadError;
  std::uint64_t _loadTicket = 0;
  GpuName _gpu;
  bool _pendingUpload = true;  // the GPU copy is older than the CPU pixels
  bool _edited = false;        // pixels changed by code, which a file texture must keep
  bool _refused = false;
};

}  // namespace engine
