#pragma once
// GL texture work shared by Texture2D and Cubemap.
#include <optional>
#include <string>

#include "engine/render/GraphicsDevice.h"
#include "engine/render/Image.h"

namespace engine::gl {

GpuName CreateTexture(unsigned target);
void DeleteTexture(GpuName& name);
// Uploads the picture to a bound texture target (a 2D texture or one cube face).
// Cube faces take their rows top-down, which flipRows gives them.
void UploadImage(unsigned faceTarget, const Image& image, bool flipRows);

// Shrinks a picture larger than the GPU's largest texture side (maxSide; 0
// when unknown) to fit, keeping its aspect. Returns the warning to log, or
// nothing when it already fitted. original is the picture's size in its file
// when the decoder scaled it down already.
std::string FitToDevice(Image& image, const std::string& textureName, int maxSide,
                        std::optional<ImageSize> original = std::nullopt);

}  // namespace engine::gl
