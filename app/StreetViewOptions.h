#pragma once
// The command line's settings of the street-level panorama service:
// --streetview-host URL points every host of the service at one place (a
// mirror, or the loopback fake the tests use); --streetview-key-file FILE
// reads the API key from a file, so it never shows in the process list as
// an argument would. The environment (PROMENADE_STREETVIEW_*) gives the
// defaults; a tour's GoogleStreetView.apiKey wins over both.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/scene/World.h"

namespace promenade {

struct StreetViewOptions {
  std::string host;
  std::filesystem::path keyFile;
};

// Why "--streetview-host" refuses the text, or none.
std::optional<std::string> StreetViewHostProblem(const std::string& host);

// Applies the options to the World's settings; on a problem (an unreadable
// or empty key file) says why and changes nothing. The problem never holds
// the key.
std::optional<std::string> ApplyStreetViewOptions(const StreetViewOptions& options, engine::World& world);

}  // namespace promenade
