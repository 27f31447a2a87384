/*
 * Holds the settings of the street view requests, the fetch that applies their limits, and the
 * text helpers that build their addresses. The settings live in the World's state and start as the
 * defaults overlaid with environment variables. StreetViewFetch() tightens the shared web client's
 * limits just while it creates a request, then puts them back.
 */
#include "src/viewer/GoogleStreetViewSettings.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "engine/net/WebClient.h"

namespace tavrel {

namespace {
void Override(std::string& setting, const char* variable) {
  // A variable set to an empty text counts as unset, so the default stays.
  if (const char* value = std::getenv(variable); value && *value) setting = value;
}
}  // namespace

GoogleStreetViewSettings& GoogleStreetViewSettings::Of(engine::World& world) {
  struct State {
    // The environment is read when this state is created, not on each call of Of().
    GoogleStreetViewSettings settings = FromEnvironment();
  };
  return world.State<State>().settings;
}

GoogleStreetViewSettings GoogleStreetViewSettings::FromEnvironment() {
  GoogleStreetViewSettings settings;
  Override(settings.apiKey, "PROMENADE_STREETVIEW_KEY");
  Override(settings.apiHost, "PROMENADE_STREETVIEW_API_HOST");
  Override(settings.userContentMetaHost, "PROMENADE_STREETVIEW_META_HOST");
  Override(settings.tileHost, "PROMENADE_STREETVIEW_TILE_HOST");
  Override(settings.userContentTileHost, "PROMENADE_STREETVIEW_CONTENT_HOST");
  return settings;
}

std::shared_ptr<WWWRequest> StreetViewFetch(const std::string& url, std::size_t maxBytes, engine::World& world) {
  // The client's settings apply to requests started while they hold; the
  // app's own stay as they were for every other request.
  engine::WebRequestSettings& client = engine::WebClient::Of(world).settings;
  // A copy, taken before the changes below, because client refers to the live settings.
  const engine::WebRequestSettings saved = client;
  const GoogleStreetViewSettings& settings = GoogleStreetViewSettings::Of(world);
  // The smaller limit wins: an app timeout of 10 holds against 30 here.
  client.timeout = std::min(client.timeout, settings.timeout);
  client.connectTimeout = std::min(client.connectTimeout, settings.timeout);
  client.maxBodyBytes = std::min(client.maxBodyBytes, maxBytes);
  std::shared_ptr<WWWRequest> request;
  try {
    request = WWWRequest::Create(url, world);
  } catch (...) {
    // Restored on failure too, or later requests of the app would inherit these limits.
    client = saved;
    throw;
  }
  client = saved;
  return request;
}

std::string PercentEncode(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : text) {
    // A plain char may be negative, which would break the ranges and the table index below. A
    // space becomes %20, and a two-byte é becomes %C3%A9.
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || c == '-' || c == '_' || c == '.' || c == '~';
    if (unreserved) {
      encoded += c;
    } else {
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 15];
    }
  }
  return encoded;
}

std::string Substitute(std::string pattern, const std::string& name, const std::string& value) {
  const std::string token = "{" + name + "}";
  // The search resumes behind the inserted value, so a value that contains the token itself is not
  // replaced again and the loop ends. A pattern without the token comes back unchanged.
  for (auto at = pattern.find(token); at != std::string::npos; at = pattern.find(token, at + value.size()))
    pattern.replace(at, token.size(), value);
  return pattern;
}

}  // namespace tavrel
