/*
 * Every argument is quoted and joined into one shell command. Its standard output returns through
 * a pipe, its standard error through stderr.txt in the caller's scratch folder, read once the
 * process has ended. That folder must exist before the call, and a later run in the same folder
 * replaces the file.
 */
#pragma once
// Runs the promenade executable with arguments and collects what it wrote.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace promenade::testing {

struct CommandResult {
  // Stays -1 when the pipe cannot be opened or the shell does not exit normally; real exit codes
  // run from 0 to 255.
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Within single quotes the shell takes all but the quote itself literally, so it's becomes
// 'it'\''s'.
inline std::string Quoted(const std::string& argument) {
  std::string quoted = "'";
  for (char c : argument) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline CommandResult RunPromenade(const std::vector<std::string>& arguments, const std::filesystem::path& scratch) {
  std::string command = Quoted(PROMENADE_EXECUTABLE);
  for (const auto& argument : arguments) command += " " + Quoted(argument);
  auto errPath = scratch / "stderr.txt";
  command += " 2>" + Quoted(errPath.string());
  CommandResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  // Read to the end before pclose, or a long output could fill the pipe and hold up the process.
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.out.append(buffer, n);
  int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.err = ReadText(errPath);
  return result;
}

// A fresh folder under the system's temporary folder, removed afterwards.
class ScratchFolder {
 public:
  // The process id keeps test programs running side by side apart; two folders of one name in one
  // process would be the same folder.
  explicit ScratchFolder(const std::string& name)
      : _path(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(_path);
    std::filesystem::create_directories(_path);
  }
  ~ScratchFolder() { std::filesystem::remove_all(_path); }
  const std::filesystem::path& path() const { return _path; }

 private:
  std::filesystem::path _path;
};

}  // namespace promenade::testing
