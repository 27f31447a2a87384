#pragma once
// Where the street-level panorama service lives and what it is sent, one set
// per World. Nothing here is built into the app as a secret: the API key has
// no default and comes from the tour (the plug-in's apiKey), the command line
// or the environment. The "pb" templates and callback names are placeholders
// to be replaced by the service's real ones; the templates name their
// substitutions {id}, {lang}, {lat}, {lng} and {radius}.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/scene/World.h"
#include "src/viewer/WWWRequest.h"

namespace tavrel {

struct GoogleStreetViewSettings {
  std::string apiKey;
  // Scheme and host, without a trailing slash.
  std::string apiHost = "https://maps.googleapis.com";
  std::string userContentMetaHost = "https://www.google.com";
  std::string tileHost = "https://cbk0.googleapis.com";
  std::string userContentTileHost = "https://lh3.ggpht.com";

  std::string byIdPb = "!1m1!1s{id}!2m1!1s{lang}";
  std::string userContentPb = "!1m1!1s{id}!2m1!1s{lang}";
  std::string byPositionPb = "!1m2!1d{lat}!2d{lng}!2d{radius}!3m1!1s{lang}";
  std::string byIdCallback = "_streetViewMeta";
  std::string byPositionCallback = "_streetViewSearch";

  // Bounds of every request to the service.
  std::chrono::milliseconds timeout{20'000};
  std::size_t maxMetaBytes = 1u << 20;
  std::size_t maxTileBytes = 4u << 20;

  // The World's settings; made on first use from the environment:
  // PROMENADE_STREETVIEW_KEY, PROMENADE_STREETVIEW_API_HOST,
  // PROMENADE_STREETVIEW_META_HOST, PROMENADE_STREETVIEW_TILE_HOST,
  // PROMENADE_STREETVIEW_CONTENT_HOST.
  static GoogleStreetViewSettings& Of(engine::World& world = engine::World::Current());
  // The defaults above, overridden by whichever variables are set.
  static GoogleStreetViewSettings FromEnvironment();
};

// Starts a request to the service, bounded by the settings' time-out and
// by maxBytes.
std::shared_ptr<WWWRequest> StreetViewFetch(const std::string& url, std::size_t maxBytes, engine::World& world);

// The text with every character outside the unreserved set written as %XX,
// so an identifier from an answer cannot change the request it goes into.
std::string PercentEncode(const std::string& text);

// The template with every "{name}" replaced by its value.
std::string Substitute(std::string pattern, const std::string& name, const std::string& value);

}  // namespace tavrel
