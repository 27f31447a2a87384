/*
 * Checks the host option while arguments are parsed, and later puts the key and the host into a
 * world's settings. An option left out changes nothing there.
 */
#include "app/StreetViewOptions.h"

#include <fstream>
#include <sstream>

#include "src/viewer/GoogleStreetViewSettings.h"

namespace promenade {

std::optional<std::string> StreetViewHostProblem(const std::string& host) {
  const bool web = host.starts_with("http://") || host.starts_with("https://");
  const auto path = host.find('/', host.find("://") + 3);
  if (!web || host.find_first_of("?#") != std::string::npos || (path != std::string::npos && path + 1 != host.size()))
    return "--streetview-host takes a scheme and host, http(s)://HOST[:PORT], not \"" + host + "\"";
  return std::nullopt;
}

std::optional<std::string> ApplyStreetViewOptions(const StreetViewOptions& options, engine::World& world) {
  std::string key;
  if (!options.keyFile.empty()) {
    std::ifstream file(options.keyFile, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    // Tested after reading, which covers a failed open too.
    if (!file) return "cannot read the Street View key file " + options.keyFile.string();
    key = text.str();
    // For a file of blanks npos + 1 is 0, so the whole text goes.
    key.erase(key.find_last_not_of(" \t\r\n") + 1);
    key.erase(0, key.find_first_not_of(" \t\r\n"));
    if (key.empty()) return "the Street View key file " + options.keyFile.string() + " is empty";
  }
  tavrel::GoogleStreetViewSettings& settings = tavrel::GoogleStreetViewSettings::Of(world);
  if (!key.empty()) settings.apiKey = key;
  if (!options.host.empty()) {
    std::string host = options.host;
    if (host.ends_with('/')) host.pop_back();
    // One host serves all four roles, without its final slash.
    settings.apiHost = settings.userContentMetaHost = settings.tileHost = settings.userContentTileHost = host;
  }
  return std::nullopt;
}

}  // namespace promenade
