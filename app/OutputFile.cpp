/*
 * Writes the text to a sibling file, checks the stream, then renames that file over the target; a
 * failed step comes back as a message.
 */
#include "app/OutputFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace promenade {

std::string ReplaceFile(const std::filesystem::path& path, std::string_view text) {
  // Beside the target, so the rename stays within one file system.
  std::filesystem::path temporary = path;
  // The process id keeps two processes writing the same target out of each other's temporary file.
  temporary += ".part-" + std::to_string(getpid());
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  if (!out) return "cannot write " + temporary.string() + ": " + std::strerror(errno);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closing flushes the buffer, so a failed write may show only now.
  out.close();
  std::error_code error;
  if (!out) {
    std::filesystem::remove(temporary, error);
    return "cannot write " + path.string() + " (is the disk full?)";
  }
  std::filesystem::rename(temporary, path, error);
  if (error) {
    // Copied first, since remove() overwrites `error`.
    std::string reason = error.message();
    std::filesystem::remove(temporary, error);
    return "cannot write " + path.string() + ": " + reason;
  }
  return {};
}

}  // namespace promenade
