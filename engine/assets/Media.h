#pragma once
// Base of every media asset (pictures, sprites, audio and video clips, text):
// a handle to a file of the tour, loaded the first time it is needed and
// released on demand; a released medium loads again when next needed.
#include <filesystem>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class Media : public Object {
 public:
  // The file relative to the tour folder, as tour files name it.
  const std::string& path() const { return _path; }
  const std::filesystem::path& file() const { return _file; }

  bool isLoaded() const { return _loaded; }
  // Loads when not loaded yet; false when the file cannot be read or decoded,
  // with the reason in loadError() and an error in the log.
  bool Load();
  void Release();
  const std::string& loadError() const { return _loadError; }

  // Set by the asset store when it makes the handle.
  void SetSource(std::string path, std::filesystem::path file);

 protected:
  Media() = default;
  // Reads the file; throws (any std::exception) when it cannot.
  virtual void OnLoad(const std::filesystem::path& file) = 0;
  virtual void OnRelease() {}

 private:
  std::string _path;
  std::filesystem::path _file;
  bool _loaded = false;
  std::string _loadError;
};

}  // namespace engine
