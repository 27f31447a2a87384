#include "src/data/Media.h"

#include <stdexcept>

#include "engine/assets/MediaLoaders.h"
#include "engine/reflect/Reflect.h"

// Registered under names of their own, so the engine's classes can take the
// plain names when they arrive.
REFLECT_CLASS_NAMED(promenade::standin::FileMedium, "StandInMedium", engine::Media);
REFLECT_CLASS_NAMED(promenade::standin::Sprite, "StandInSprite", promenade::standin::FileMedium);
REFLECT_CLASS_NAMED(promenade::standin::Texture2D, "StandInTexture2D", promenade::standin::FileMedium);
REFLECT_CLASS_NAMED(promenade::standin::AudioClip, "StandInAudioClip", promenade::standin::FileMedium);

namespace promenade::standin {

namespace {
// Sprites first: an attached asset given as a picture file is a sprite.
const bool registered = engine::RegisterMediaLoader<Sprite>({".png", ".jpg", ".jpeg"}) &&
                        engine::RegisterMediaLoader<Texture2D>({".png", ".jpg", ".jpeg"}) &&
                        engine::RegisterMediaLoader<AudioClip>({".ogg", ".wav"});
}  // namespace

void FileMedium::OnLoad(const std::filesystem::path& file) {
  if (!std::filesystem::is_regular_file(file)) throw std::runtime_error("the file is missing");
}

}  // namespace promenade::standin
