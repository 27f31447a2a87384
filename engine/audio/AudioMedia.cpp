// Sound files as media of the asset store: the clip reads its header when the
// tour names it (a missing or unreadable file is reported then) and decodes
// its samples when first played.
#include <memory>

#include "engine/assets/MediaLoaders.h"
#include "engine/audio/AudioClip.h"
#include "engine/reflect/Reflect.h"

REFLECT_CLASS(engine::AudioClip, engine::Media);

namespace engine {

namespace {
const bool registered = RegisterMediaLoader<AudioClip>(
    {".wav", ".ogg", ".opus", ".flac", ".mp3"},
    [](const MediaSource& source) -> std::unique_ptr<Media> { return std::make_unique<AudioClip>(source.file); });
}

}  // namespace engine
