/*
 * Registers video clips for four file extensions; loading one decodes nothing and throws
 * std::runtime_error unless the path names a regular file.
 */
#include "engine/assets/VideoClip.h"

#include <stdexcept>

#include "engine/assets/MediaLoaders.h"
#include "engine/reflect/Reflect.h"

REFLECT_CLASS(engine::VideoClip, engine::Media);

namespace engine {

namespace {
const bool registered = RegisterMediaLoader<VideoClip>({".mp4", ".webm", ".ogv", ".mov"});
}

void VideoClip::OnLoad(const std::filesystem::path& file) {
  if (!std::filesystem::is_regular_file(file)) throw std::runtime_error("the file is missing");
}

}  // namespace engine
