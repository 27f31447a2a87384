/*
 * Names a folder under the system's temporary directory after the process and the running test,
 * and empties it on construction.
 */
#pragma once
// A fresh folder for the files a test writes, removed with everything in it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace promenade::testing {

class TempDir {
 public:
  TempDir() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "promenade-" + std::to_string(::getpid());
    // Outside a running test the process id alone names the folder. Two objects in one test share
    // a folder, and the second wipes it.
    if (test) name += std::string("-") + test->test_suite_name() + "-" + test->name();
    // Parameterized tests have "/" in their names, which would nest folders.
    for (char& c : name)
      if (c == '/') c = '_';
    _path = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(_path);
    std::filesystem::create_directories(_path);
  }
  ~TempDir() {
    // With an error code, a failed removal does not throw from the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return _path; }
  std::filesystem::path operator/(const std::string& name) const { return _path / name; }

 private:
  std::filesystem::path _path;
};

}  // namespace promenade::testing
