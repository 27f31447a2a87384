/*
 * Turns a path written in a tour file into a real file path inside the tour folder, or into a
 * refusal with its reason. The written text is checked first, without touching the disk; then
 * links are followed and the result is checked again.
 */
#include "engine/assets/TourPath.h"

#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

TourPath Refused(std::string_view written, std::string reason) {
  return {{}, {}, "the path \"" + std::string(written) + "\" " + std::move(reason)};
}

bool IsInside(const fs::path& folder, const fs::path& candidate) {
  auto relative = candidate.lexically_relative(folder);
  // A path outside the folder comes out relative to it with a leading "..", or empty when the two
  // share no root.
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

std::string NotARegularFile(const std::filesystem::path& file, std::string_view shown) {
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  const std::string quoted = "\"" + std::string(shown) + "\"";
  if (fs::is_regular_file(status)) return {};
  if (!fs::exists(status)) return "missing file " + quoted;
  if (fs::is_directory(status)) return quoted + " is a folder, not a file";
  return quoted + " is not a regular file (a pipe, a socket or a device)";
}

TourPath ResolveTourPath(const fs::path& tourFolder, std::string_view written, bool mustExist) {
  if (written.empty()) return Refused(written, "is empty");
  if (written.find('\0') != std::string_view::npos) return Refused(written, "contains a NUL character");
  fs::path relative(written);
  // On Windows neither "C:x" nor "/x" counts as absolute, hence the two further tests.
  if (relative.is_absolute() || relative.has_root_name() || written.front() == '/')
    return Refused(written, "is absolute; paths are relative to the tour folder");
  // "a/../b" becomes "b" and passes; "a/../../b" becomes "../b" and is refused below.
  fs::path normal = relative.lexically_normal();
  if (normal.empty() || normal == ".") return Refused(written, "names the tour folder, not a file");
  if (*normal.begin() == "..") return Refused(written, "leaves the tour folder");

  std::error_code error;
  fs::path folder = fs::weakly_canonical(tourFolder, error);
  if (error) return Refused(written, "cannot be resolved: the tour folder is not readable");
  // Following every link, the file must still be inside the folder.
  fs::path real = fs::weakly_canonical(folder / normal, error);
  if (error) return Refused(written, "cannot be resolved: " + error.message());
  if (!IsInside(folder, real)) return Refused(written, "leads outside the tour folder through a link");
  if (mustExist)
    if (std::string problem = NotARegularFile(real, normal.generic_string()); !problem.empty()) return {{}, {}, problem};
  return {real, normal.generic_string(), {}};
}

}  // namespace engine
