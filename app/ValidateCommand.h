#pragma once
// promenade validate <tour-folder>: loads the whole tour without running it
// and prints every problem (file, line, JSON path, what was expected), or a
// one-line summary when there is none.
#include <filesystem>
#include <ostream>

namespace promenade {

// 0 when the tour has no problem, 1 when it has some, 2 when it cannot be read at all.
int RunValidate(const std::filesystem::path& tourFolder, std::ostream& out, std::ostream& err);

}  // namespace promenade
