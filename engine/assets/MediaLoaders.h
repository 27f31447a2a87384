#pragma once
// Which media class handles a file, by the C++ type a field wants and the
// file's extension. Modules register their media at start-up:
//   static const bool registered = engine::RegisterMediaLoader<Texture2D>({".png", ".jpg"});
// A field Ref<T> given {"$file": "x.png"} gets the medium made by the loader
// registered for T and ".png"; a field wanting a base (Ref<Media>, Ref<Object>)
// takes the first loader for the extension whose medium is one (media
// classes are registered with REFLECT_CLASS, so their bases are known).
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/assets/Media.h"

namespace engine {

class AssetStore;

// What a loader is asked to make: the store (for media built on other media,
// as a sprite on its texture), the tour-relative path and the file.
struct MediaSource {
  AssetStore& store;
  const std::string& path;
  const std::filesystem::path& file;
};

class MediaLoaders {
 public:
  using Factory = std::function<std::unique_ptr<Media>(const MediaSource&)>;
  struct Loader {
    std::type_index type;    // the media class made
    std::string extension;   // lower case, with its dot
    Factory factory;
  };

  static MediaLoaders& Instance();

  void Register(Loader loader);
  // Exact type first, then any loader whose media are of the wanted type.
  const Loader* Find(std::type_index wanted, std::string_view extension) const;
  // The extensions registered for a type ("a .png or .jpg file"), for messages.
  std::vector<std::string> ExtensionsFor(std::type_index wanted) const;

 private:
  bool Makes(const Loader& loader, std::type_index wanted) const;
  std::vector<Loader> _loaders;
};

// Registers T for each extension; by default the medium is a new T.
template <class T>
bool RegisterMediaLoader(std::initializer_list<std::string_view> extensions, MediaLoaders::Factory factory = nullptr) {
  static_assert(std::is_base_of_v<Media, T>);
  if (!factory) factory = [](const MediaSource&) { return std::unique_ptr<Media>(std::make_unique<T>()); };
  for (std::string_view extension : extensions)
    MediaLoaders::Instance().Register({std::type_index(typeid(T)), std::string(extension), factory});
  return true;
}

// Lower-case extension with its dot ("x.PNG" -> ".png").
std::string MediaExtension(std::string_view path);

}  // namespace engine
