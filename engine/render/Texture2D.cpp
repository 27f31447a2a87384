/*
 * Moves a picture between its file, the CPU pixels in _pixels and the GL texture in _gpu. Adopt
 * takes in each whole new image and raises _pendingUpload; PrepareForDraw then uploads the CPU
 * pixels, or asks the loader for the file when there are none. An asynchronous load runs from
 * BeginLoad to FinishLoad, matched by _loadTicket, while EnsurePixels decodes at once for callers
 * that need pixels.
 */
#include "engine/render/Texture2D.h"

#include <stdexcept>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/ArrivingFiles.h"
#include "engine/render/Gl.h"
#include "engine/render/GlTexture.h"
#include "engine/render/ImageCodec.h"

namespace engine {

namespace {

// Runs before the delegated constructor, so a bad size throws before an image is made. The product
// is taken in 64 bits, since two large int sides could overflow.
Image CheckedImage(int width, int height, TextureFormat format) {
  if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide ||
      std::int64_t{width} * height > kMaxImagePixels)
    throw std::invalid_argument("Texture2D : cannot make a texture of " + std::to_string(width) + "x" +
                                std::to_string(height) + " pixels");
  return Image(width, height, ChannelsOf(format));
}

void CheckPixels(const Image& pixels) {
  if ((pixels.channels != 3 && pixels.channels != 4) || pixels.pixels.size() != pixels.rowBytes() * pixels.height ||
      pixels.empty())
    throw std::invalid_argument("Texture2D : the pixels must be RGB or RGBA and fill " + std::to_string(pixels.width) +
                                "x" + std::to_string(pixels.height));
}

}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format) : Texture2D(CheckedImage(width, height, format)) {}

Texture2D::Texture2D(Image pixels) {
  CheckPixels(pixels);
  Adopt(std::move(pixels));
}

// The base is built before _file, so the stem is read before the path is moved away.
Texture2D::Texture2D(std::filesystem::path file)
    : Texture(file.stem().string()), _file(std::move(file)), _loadState(LoadState::NotLoaded) {}

Texture2D::~Texture2D() { gl::DeleteTexture(_gpu); }

int Texture2D::width() const {
  ReadHeader();
  return _width;
}

int Texture2D::height() const {
  ReadHeader();
  return _height;
}

void Texture2D::ReadHeader() const {
  if (_sizeKnown || !_file) return;
  // Only the header is needed; a file that cannot be read reports 0x0 here
  // and its error when it is loaded.
  try {
    ImageInfo info = ReadImageInfo(ReadFileBytes(*_file));
    _width = info.width;
    _height = info.height;
  } catch (const ImageError&) {
  }
  // Set after a failure too, so an unreadable file is not read again at each size query.
  _sizeKnown = true;
}

std::string Texture2D::displayName() const {
  if (!name().empty()) return name();
  return _file ? _file->string() : "run-time texture";
}

bool Texture2D::Load() {
  if (isLoaded() && (hasPixelsOnCpu() || isResident())) return true;
  return EnsurePixels();
}

bool Texture2D::EnsurePixels() {
  // A file still arriving is not recorded as a failure, so a later call can try again. A failed
  // load is also retried here, but a refused one is not.
  if (hasPixelsOnCpu() || !_file || _refused || FileArriving(*_file)) return hasPixelsOnCpu();
  // Pixels fetched again for a texture already drawn match its GPU copy, so the flag Adopt raises
  // is lowered below to spare an upload.
  const bool gpuWasCurrent = isResident() && !_pendingUpload;
  ++_loadTicket;  // a decode still on its way is no longer wanted
  DecodeResult result = DecodeTextureFile(*_file, displayName(), GraphicsDevice::maxTextureSize());
  Report(result);
  if (!result.error.empty()) return false;
  Adopt(std::move(result.image));
  if (gpuWasCurrent) _pendingUpload = false;
  return true;
}

void Texture2D::Adopt(Image pixels) {
  _pixels = std::move(pixels);
  _width = _pixels.width;
  _height = _pixels.height;
  _format = FormatOf(_pixels.channels);
  _sizeKnown = true;
  _loadState = LoadState::Loaded;
  _loadError.clear();
  _pendingUpload = true;
}

void Texture2D::Fail(const std::string& error) {
  _loadState = LoadState::Failed;
  _loadError = error;
  LogError("Texture2D : cannot load \"" + _file->string() + "\": " + error);
}

// Each load gets a new number. If this returns 1 and Release then raises the ticket to 2, the
// result that comes back with 1 is dropped by FinishLoad.
std::uint64_t Texture2D::BeginLoad() {
  _loadState = LoadState::Loading;
  return ++_loadTicket;
}

bool Texture2D::FinishLoad(std::uint64_t ticket, DecodeResult&& result) {
  if (ticket != _loadTicket || _loadState != LoadState::Loading) return false;
  Report(result);
  // True even on failure: the result was the awaited one, and Report has already recorded the
  // error.
  if (!result.error.empty()) return true;
  if (!result.uploaded.alive()) {
    Adopt(std::move(result.image));
    return true;
  }
  // Already on the GPU: the image brings only its size.
  gl::DeleteTexture(_gpu);
  _gpu = std::exchange(result.uploaded, {});
  Adopt(std::move(result.image));
  // Must follow Adopt, which raises the flag; left raised with no CPU pixels, it would make the
  // next draw load the file again.
  _pendingUpload = false;
  ApplySampler(_gpu.id, true);
  return true;
}

void Texture2D::Report(const DecodeResult& result) {
  for (const auto& warning : result.warnings) LogWarning(warning);
  if (!result.error.empty()) Fail(result.error);
}

// A texture without a file keeps its pixels, and the raised flag uploads them at the next draw. A
// file texture drops its edits as well but keeps its known size, and the new ticket cancels a load
// on its way.
void Texture2D::Release() {
  gl::DeleteTexture(_gpu);
  _pendingUpload = true;
  if (!_file) return;
  _pixels = Image();
  _edited = false;
  _loadState = LoadState::NotLoaded;
  ++_loadTicket;
}

void Texture2D::Refuse(const std::string& reason) {
  if (_refused || !_file) return;
  // Release comes first because it sets NotLoaded, which would overwrite the Failed state and let
  // the file load again.
  Release();
  _refused = true;
  Fail(reason);
}

std::size_t Texture2D::gpuBytes() const {
  if (!isResident()) return 0;
  // Computed from size and format, not asked of GL: 1024x512 in RGBA gives 2097152 bytes.
  return static_cast<std::size_t>(_width) * _height * ChannelsOf(_format);
}

Color Texture2D::GetPixel(int x, int y) { return GetPixels(x, y, 1, 1).front(); }

std::vector<Color> Texture2D::GetPixels() {
  // Loads before _width and _height are read as arguments; they are still 0 for a file not yet
  // looked at.
  EnsurePixels();
  return GetPixels(0, 0, _width, _height);
}

std::vector<Color> Texture2D::GetPixels(int x, int y, int blockWidth, int blockHeight) {
  EnsurePixels();
  return ReadBlock(_pixels, x, y, blockWidth, blockHeight);
}

void Texture2D::SetPixel(int x, int y, const Color& color) { SetPixels(x, y, 1, 1, std::span(&color, 1)); }

void Texture2D::SetPixels(std::span<const Color> colors) {
  EnsurePixels();
  SetPixels(0, 0, _width, _height, colors);
}

void Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors) {
  EnsurePixels();
  WriteBlock(_pixels, x, y, blockWidth, blockHeight, colors);
  // Keeps the CPU copy through Upload and makes isReloadable false. The GPU sees the change only
  // after Apply raises _pendingUpload.
  _edited = true;
}

const Image& Texture2D::image() {
  EnsurePixels();
  return _pixels;
}

void Texture2D::SetImage(Image pixels) {
  // Checked before anything changes, so a throw leaves the old picture and a running load
  // untouched.
  CheckPixels(pixels);
  ++_loadTicket;
  Adopt(std::move(pixels));
  _edited = true;
}

void Texture2D::Apply() {
  // Without CPU pixels there is nothing to send, and the flag alone would make PrepareForDraw load
  // the file again.
  if (hasPixelsOnCpu()) _pendingUpload = true;
}

bool Texture2D::Upload() {
  if (!GraphicsDevice::available() || !hasPixelsOnCpu()) return false;
  // A non-empty message means _pixels was scaled down in place, so the size has to be taken from
  // it again.
  if (std::string scaled = gl::FitToDevice(_pixels, displayName(), GraphicsDevice::maxTextureSize()); !scaled.empty()) {
    LogWarning(scaled);
    _width = _pixels.width;
    _height = _pixels.height;
  }
  const bool created = !_gpu.alive();
  if (created) {
    _gpu = gl::CreateTexture(GL_TEXTURE_2D);
  } else {
    glBindTexture(GL_TEXTURE_2D, _gpu.id);
  }
  gl::UploadImage(GL_TEXTURE_2D, _pixels, false);
  // A new GL texture has none of our modes, even if _samplerChanged was lowered for an earlier
  // one, so they are forced.
  ApplySampler(_gpu.id, created);
  _pendingUpload = false;
  // A stored picture lives on the GPU from now on; edits stay on the CPU too,
  // since the file would not bring them back.
  if (_file && !_edited) _pixels = Image();
  return true;
}

// Loading is skipped so that one load is not requested twice, and Failed so that a bad file is not
// tried at every draw. An older GPU copy, if there is one, is still returned.
unsigned Texture2D::PrepareForDraw(TextureLoader& loader) {
  if (_pendingUpload || !isResident()) {
    if (hasPixelsOnCpu()) {
      Upload();
    } else if (_file && _loadState != LoadState::Loading && _loadState != LoadState::Failed) {
      // Not loaded yet, or released, or its GPU copy went with a lost context.
      loader.Load(*this);
    }
  }
  if (!isResident()) return 0;
  ApplySampler(_gpu.id, false);
  return _gpu.id;
}

unsigned Texture2D::glTarget() const { return GL_TEXTURE_2D; }

}  // namespace engine
