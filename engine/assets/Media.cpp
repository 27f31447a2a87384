/*
 * Tracks whether a medium is loaded around its OnLoad and OnRelease; after a failed load it stays
 * unloaded, so the next Load() tries the file again.
 */
#include "engine/assets/Media.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"

REFLECT_CLASS(engine::Media);

namespace engine {

void Media::SetSource(std::string path, std::filesystem::path file) {
  _path = std::move(path);
  _file = std::move(file);
  // A name that is already set is kept.
  if (name().empty()) SetName(_path);
}

bool Media::Load() {
  if (_loaded) return true;
  try {
    OnLoad(_file);
    _loaded = true;
    _loadError.clear();
  } catch (const std::exception& error) {
    _loadError = error.what();
    LogError(TypeName() + " : could not load \"" + _path + "\": " + _loadError);
  }
  return _loaded;
}

void Media::Release() {
  if (!_loaded) return;
  OnRelease();
  _loaded = false;
}

}  // namespace engine
