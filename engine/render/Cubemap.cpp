/*
 * Keeps six equally sized faces in CPU memory and copies them to one GL cube texture when a draw
 * needs them. Edits change only the CPU copy; Apply marks it, and PrepareForDraw then uploads all
 * six faces. A lost context makes the texture name read as dead, which leads to a fresh upload
 * from the kept pixels.
 */
#include "engine/render/Cubemap.h"

#include <stdexcept>
#include <string>

#include "engine/render/Gl.h"
#include "engine/render/GlTexture.h"
#include "engine/render/ImageCodec.h"

namespace engine {

Cubemap::Cubemap(int size, TextureFormat format) : _size(size), _format(format) {
  // The product is taken in 64 bits, since six faces of 30000x30000 would already overflow an int.
  if (size <= 0 || std::int64_t{size} * size * 6 > kMaxImagePixels)
    throw std::invalid_argument("Cubemap : cannot make faces of " + std::to_string(size) + "x" + std::to_string(size) +
                                " pixels");
  for (auto& face : _faces) face = Image(size, size, ChannelsOf(format));
}

Cubemap::~Cubemap() { gl::DeleteTexture(_gpu); }

Color Cubemap::GetPixel(CubemapFace face, int x, int y) const { return ReadBlock(_faces[Index(face)], x, y, 1, 1).front(); }

std::vector<Color> Cubemap::GetPixels(CubemapFace face) const { return ReadBlock(_faces[Index(face)], 0, 0, _size, _size); }

void Cubemap::SetPixel(CubemapFace face, int x, int y, const Color& color) {
  WriteBlock(_faces[Index(face)], x, y, 1, 1, std::span(&color, 1));
}

void Cubemap::SetPixels(std::span<const Color> colors, CubemapFace face) {
  WriteBlock(_faces[Index(face)], 0, 0, _size, _size, colors);
}

void Cubemap::SetFaceImage(CubemapFace face, Image pixels) {
  // The byte count is checked as well as the size because UploadImage hands GL a bare pointer.
  if (pixels.width != _size || pixels.height != _size || pixels.channels != ChannelsOf(_format) ||
      pixels.pixels.size() != pixels.rowBytes() * pixels.height)
    throw std::invalid_argument("Cubemap : a face must be " + std::to_string(_size) + "x" + std::to_string(_size) +
                                " with " + std::to_string(ChannelsOf(_format)) + " channels, not " +
                                std::to_string(pixels.width) + "x" + std::to_string(pixels.height) + " with " +
                                std::to_string(pixels.channels));
  _faces[Index(face)] = std::move(pixels);
}

bool Cubemap::Upload() {
  if (!GraphicsDevice::available()) return false;
  // A name from an earlier context also counts as not alive, so the texture is made anew after a
  // context loss.
  const bool created = !_gpu.alive();
  if (created) {
    _gpu = gl::CreateTexture(GL_TEXTURE_CUBE_MAP);
  } else {
    glBindTexture(GL_TEXTURE_CUBE_MAP, _gpu.id);
  }
  // GL's cube faces follow the RenderMan layout: seen from inside, each face's
  // rows run from the top down, which is the reverse of ours.
  for (int face = 0; face < 6; ++face)
    gl::UploadImage(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, _faces[face], true);
  ApplySampler(_gpu.id, created);
  _pendingUpload = false;
  return true;
}

unsigned Cubemap::PrepareForDraw(TextureLoader&) {
  if (_pendingUpload || !isResident()) Upload();
  // Without a current context Upload does nothing and 0 is returned; the pending mark stays for a
  // later draw.
  if (!isResident()) return 0;
  ApplySampler(_gpu.id, false);
  return _gpu.id;
}

unsigned Cubemap::glTarget() const { return GL_TEXTURE_CUBE_MAP; }

}  // namespace engine
