/*
 * Answers for the desktop, where no file is ever still arriving.
 */
#include "engine/platform/ArrivingFiles.h"

namespace engine {

bool FileArriving(const std::filesystem::path&) { return false; }

}  // namespace engine
