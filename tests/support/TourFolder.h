#pragma once
// A tour folder made for one test in a fresh temporary directory, removed
// when the test ends. Files are written from strings.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace promenade::testing {

class TourFolder {
 public:
  TourFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "promenade-tour-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    _root = pattern;
    _path = _root / "tour";
    std::filesystem::create_directory(_path);
  }
  // Copies a fixture tour (a folder under tests/fixtures/tours) to change it.
  explicit TourFolder(std::string_view fixture) : TourFolder() {
    std::filesystem::copy(Fixture(fixture), _path, std::filesystem::copy_options::recursive);
  }
  ~TourFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(_root, ignored);
  }
  TourFolder(const TourFolder&) = delete;
  TourFolder& operator=(const TourFolder&) = delete;

  static std::filesystem::path Fixture(std::string_view name) {
    return std::filesystem::path(PROMENADE_SOURCE_DIR) / "tests" / "fixtures" / "tours" / name;
  }

  const std::filesystem::path& path() const { return _path; }
  // Beside the tour folder, for files a tour must not reach.
  std::filesystem::path outside() const { return _root; }

  void Write(std::string_view relative, std::string_view content) const { WriteAt(_path / relative, content); }
  static void WriteAt(const std::filesystem::path& file, std::string_view content) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
  }

 private:
  std::filesystem::path _root;
  std::filesystem::path _path;
};

}  // namespace promenade::testing
