/*
 * Creates, fills and deletes GL textures under names that remember their context, and shrinks
 * pictures that are too large for the GPU.
 */
#include "engine/render/GlTexture.h"

#include "engine/render/Gl.h"

namespace engine {

namespace gl {

GpuName CreateTexture(unsigned target) {
  GpuName name;
  glGenTextures(1, &name.id);
  name.generation = GraphicsDevice::generation();
  // The texture stays bound, so the caller can upload to it at once.
  glBindTexture(target, name.id);
  return name;
}

void DeleteTexture(GpuName& name) {
  // A name from a lost context is only forgotten: in a new context the same number may belong to
  // another texture.
  if (name.alive()) glDeleteTextures(1, &name.id);
  name = {};
}

void UploadImage(unsigned faceTarget, const Image& image, bool flipRows) {
  const bool rgb = image.channels == 3;
  // Rows are packed tightly: an RGB row of 5 pixels takes 15 bytes, where GL's default alignment
  // would step 16.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const void* data = image.pixels.data();
  std::vector<std::uint8_t> flipped;
  if (flipRows) {
    flipped = RowsFlipped(image);
    data = flipped.data();
  }
  glTexImage2D(faceTarget, 0, rgb ? GL_RGB8 : GL_RGBA8, image.width, image.height, 0, rgb ? GL_RGB : GL_RGBA,
               GL_UNSIGNED_BYTE, data);
}

std::string FitToDevice(Image& image, const std::string& textureName, int maxSide, std::optional<ImageSize> original) {
  const ImageSize decoded{image.width, image.height};
  const ImageSize from = original.value_or(decoded);
  if (image.empty()) return {};
  const ImageSize to = maxSide > 0 ? FitWithin(decoded, maxSide) : decoded;
  // Compared with the file's size, so a picture the decoder already reduced from 8192 to 4096
  // still gets its warning without being resized again.
  if (to == from) return {};
  if (!(to == decoded)) image = Resized(image, to.width, to.height);
  const std::string limit = maxSide > 0 ? "the GPU's largest texture side " + std::to_string(maxSide)
                                        : std::string("what can be decoded");
  return "Texture2D : \"" + textureName + "\" is " + std::to_string(from.width) + "x" + std::to_string(from.height) +
         ", more than " + limit + "; scaled down to " + std::to_string(to.width) + "x" + std::to_string(to.height);
}

}  // namespace gl
}  // namespace engine
