/*
 * Keeps a list of loaders and picks one by file extension and wanted type. Both sides of the
 * comparison go through MediaExtension, so case does not matter. Among equally good loaders the
 * one registered first wins.
 */
#include "engine/assets/MediaLoaders.h"

#include <algorithm>
#include <cctype>

#include "engine/reflect/Registry.h"

namespace engine {

MediaLoaders& MediaLoaders::Instance() {
  // Built on first use, so static initialisers in other files can register before this one's have
  // run.
  static MediaLoaders loaders;
  return loaders;
}

void MediaLoaders::Register(Loader loader) {
  // "JPG" becomes ".JPG" and then ".jpg". Only the last part counts: "tar.gz" is stored as ".gz".
  loader.extension = MediaExtension(loader.extension.starts_with('.') ? loader.extension : "." + loader.extension);
  _loaders.push_back(std::move(loader));
}

bool MediaLoaders::Makes(const Loader& loader, std::type_index wanted) const {
  // These bases are answered without the registry; any other base needs both classes registered.
  if (loader.type == wanted || wanted == std::type_index(typeid(Object)) || wanted == std::type_index(typeid(Media)))
    return true;
  const auto& registry = reflect::Registry::Instance();
  const reflect::ClassInfo* made = registry.Find(loader.type);
  const reflect::ClassInfo* base = registry.Find(wanted);
  return made && base && made->IsA(*base);
}

const MediaLoaders::Loader* MediaLoaders::Find(std::type_index wanted, std::string_view extension) const {
  std::string lower = MediaExtension(extension);
  for (const Loader& loader : _loaders)
    if (loader.extension == lower && loader.type == wanted) return &loader;
  for (const Loader& loader : _loaders)
    if (loader.extension == lower && Makes(loader, wanted)) return &loader;
  return nullptr;
}

std::vector<std::string> MediaLoaders::ExtensionsFor(std::type_index wanted) const {
  std::vector<std::string> extensions;
  for (const Loader& loader : _loaders)
    if (Makes(loader, wanted) && std::find(extensions.begin(), extensions.end(), loader.extension) == extensions.end())
      extensions.push_back(loader.extension);
  return extensions;
}

std::string MediaExtension(std::string_view path) {
  auto dot = path.rfind('.');
  auto slash = path.rfind('/');
  // A dot before the last slash belongs to a folder: "v1.2/readme" has no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && slash > dot)) return {};
  std::string extension(path.substr(dot));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

}  // namespace engine
