/*
 * Plays a panorama service over HTTP from panoramas held in memory. The constructor ties each
 * route to a handler: metadata requests look up a panorama and turn it into JSON, tile requests
 * parse tile numbers and draw a PNG. Answers then pass through Faulty, which can spoil them, or go
 * straight to WithCors as a plain 404. The panoramas and faults are shared between the test and
 * the handlers under _mutex; Answer, Record and Nearest take no lock themselves, so Metadata holds
 * it around them.
 */
#include "tests/support/StreetViewFake.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "tests/support/ImageFiles.h"

namespace promenade::testing {

namespace {
constexpr int kTile = 512;

// Turns "%" and two hex digits into one byte, so "a%21b" gives "a!b". A "%" with fewer than two
// characters after it is copied as it is, and so is "+".
std::string Decode(const std::string& text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      decoded += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

// The value of key in the target's query, decoded; empty when absent.
std::string QueryValue(const std::string& target, const std::string& key) {
  const auto query = target.find('?');
  if (query == std::string::npos) return "";
  std::string rest = target.substr(query + 1);
  // The last pair sets end to the size, so start then becomes size + 1 and ends the loop. An empty
  // query still gets one round.
  for (std::size_t start = 0; start <= rest.size();) {
    std::size_t end = rest.find('&', start);
    if (end == std::string::npos) end = rest.size();
    const std::string pair = rest.substr(start, end - start);
    const auto equals = pair.find('=');
    // Without "=" the whole pair is the key and its value is empty. The first matching pair wins.
    if (pair.substr(0, equals) == key) return equals == std::string::npos ? "" : Decode(pair.substr(equals + 1));
    start = end + 1;
  }
  return "";
}

// The "!"-separated fields of a pb value; the substituted values are
// percent-encoded, so no field holds a "!" of its own.
std::vector<std::string> PbFields(const std::string& pb) {
  // QueryValue has already decoded the pb once, so this is the second decoding: "%2521" arrives
  // here as "%21" and becomes "!" only after the split. Decoding before splitting would cut such a
  // value in two. The result has at least one field, even for an empty pb.
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t end; (end = pb.find('!', start)) != std::string::npos; start = end + 1)
    fields.push_back(Decode(pb.substr(start, end - start)));
  fields.push_back(Decode(pb.substr(start)));
  return fields;
}

HttpServer::Response WithCors(HttpServer::Response response) {
  response.headers.emplace_back("Access-Control-Allow-Origin", "*");
  return response;
}
}  // namespace

StreetViewFake::StreetViewFake() {
  server.Serve("/maps/api/js", [this](const std::string& target) {
    std::lock_guard lock(_mutex);
    // Indexing adds Fault::none for a target that has no fault yet, so even this lookup may change
    // the map and needs the lock.
    return Faulty(_faults[Target::registration], {.body = "/* key registered */"}, target);
  });
  // The first flag selects lookup by id rather than by position, the second the callback form of
  // the body.
  server.Serve("/maps/api/js/GeoPhotoService.GetMetadata",
               [this](const std::string& target) { return Metadata(target, true, true); });
  server.Serve("/maps/api/js/GeoPhotoService.SingleImageSearch",
               [this](const std::string& target) { return Metadata(target, false, true); });
  server.Serve("/maps/photometa/v1", [this](const std::string& target) { return Metadata(target, true, false); });
  server.Serve("/cbk", [this](const std::string& target) { return Tile(target); });
  // Paths under "/p/" hold the id and tile numbers themselves, so they have no fixed route. Tile
  // answers 404 to paths it does not know.
  server.ServeOthers([this](const std::string& target) { return Tile(target); });
}

void StreetViewFake::Add(FakePanorama panorama) {
  std::lock_guard lock(_mutex);
  std::string id = panorama.id;
  // Adding an id a second time replaces the earlier panorama.
  _panoramas[id] = std::move(panorama);
}

void StreetViewFake::SetFault(Target target, Fault fault) {
  std::lock_guard lock(_mutex);
  _faults[target] = fault;
}

void StreetViewFake::SetTileFault(std::function<Fault(int, int, int)> fault) {
  std::lock_guard lock(_mutex);
  _tileFault = std::move(fault);
}

std::string StreetViewFake::host() const { return server.Url(""); }

nlohmann::json StreetViewFake::Record(const FakePanorama& panorama) const {
  // The nulls keep latitude at index 2 and longitude at index 3. Altitude and title are left out
  // when absent, which makes their arrays shorter.
  nlohmann::json position = {nullptr, nullptr, panorama.latitude, panorama.longitude};
  nlohmann::json place = {position};
  if (panorama.altitude) place.push_back({*panorama.altitude});
  nlohmann::json record = {{1, panorama.id}, 2, place};
  if (!panorama.title.empty()) record.push_back({nullptr, nullptr, {{panorama.title}}});
  return record;
}

nlohmann::json StreetViewFake::Answer(const FakePanorama& panorama, bool byId) const {
  // The panorama itself comes first, then its neighbours, then the extra records. A neighbour id
  // that was not added is skipped silently.
  nlohmann::json items = nlohmann::json::array({Record(panorama)});
  for (const std::string& id : panorama.neighbours) {
    auto neighbour = _panoramas.find(id);
    if (neighbour != _panoramas.end()) items.push_back(Record(neighbour->second));
  }
  for (const nlohmann::json& extra : panorama.extraRecords) items.push_back(extra);
  nlohmann::json override = panorama.countOverride ? nlohmann::json{{*panorama.countOverride}} : nlohmann::json();
  // The bare numbers fill the indexes between the values that matter, so adding or removing one
  // shifts what follows it.
  nlohmann::json pictureInfo = {0, {1, 2, {panorama.northElement}}, 2, {items}, 4, 5, 6, 7, override};
  nlohmann::json root = {0, {1, panorama.id}, 2, 3, 4, {pictureInfo}};
  // An answer by id holds the root one array deeper than an answer by position.
  return byId ? nlohmann::json{0, {root}} : nlohmann::json{0, root};
}

// Measures in plain degrees: 0.003 east and 0.004 north is 0.005 away and counts, while 0.01 or
// more gives null. On a tie the lower id stays. The pointer leads into the map, so use it only
// under the lock.
const FakePanorama* StreetViewFake::Nearest(double longitude, double latitude) const {
  const FakePanorama* nearest = nullptr;
  double best = 0.01;  // degrees: farther than a search radius
  for (const auto& [id, panorama] : _panoramas) {
    const double away = std::hypot(panorama.longitude - longitude, panorama.latitude - latitude);
    if (away < best) {
      best = away;
      nearest = &panorama;
    }
  }
  return nearest;
}

HttpServer::Response StreetViewFake::Metadata(const std::string& target, bool byId, bool wrapped) {
  std::lock_guard lock(_mutex);
  const std::vector<std::string> fields = PbFields(QueryValue(target, "pb"));
  const FakePanorama* panorama = nullptr;
  if (byId) {
    auto found = _panoramas.find(fields.front());
    if (found != _panoramas.end()) panorama = &found->second;
  } else if (fields.size() == 4) {
    // The pb gives latitude first, but Nearest takes longitude first. Any other number of fields
    // finds nothing.
    panorama = Nearest(std::strtod(fields[1].c_str(), nullptr), std::strtod(fields[0].c_str(), nullptr));
  }
  const std::string json = panorama ? Answer(*panorama, byId).dump() : R"([[5,"generic","Search returned no images."]])";
  const std::string body =
      wrapped ? "/**/" + QueryValue(target, "callback") + " && " + QueryValue(target, "callback") + "( " + json + " )"
              : ")]}'\n" + json;
  return Faulty(_faults[Target::metadata], {.body = body}, target);
}

HttpServer::Response StreetViewFake::Tile(const std::string& target) {
  int x = 0;
  int y = 0;
  int zoom = 0;
  std::string id;
  const std::string path = target.substr(0, target.find('?'));
  if (path == "/cbk") {
    id = QueryValue(target, "panoid");
    x = std::atoi(QueryValue(target, "x").c_str());
    y = std::atoi(QueryValue(target, "y").c_str());
    zoom = std::atoi(QueryValue(target, "zoom").c_str());
  } else if (path.starts_with("/p/")) {
    // "/p/<id>=x<column>-y<row>-z<zoom>"
    const auto equals = path.rfind('=');
    // For "/p/abc=x3-y1-z2" the last "=" is at 6, so the id is the three characters from 3 and the
    // tile is column 3, row 1, zoom 2.
    if (equals == std::string::npos ||
        std::sscanf(path.c_str() + equals, "=x%d-y%d-z%d", &x, &y, &zoom) != 3)
      return WithCors({.status = 404, .body = "Not Found"});
    id = Decode(path.substr(3, equals - 3));
  } else {
    return WithCors({.status = 404, .body = "Not Found"});
  }
  // Zoom 3 has 8 by 4 tiles; zoom 0 has one, as half of 1 would round to no rows. The zoom is
  // checked first because shifting by a negative number is undefined.
  const bool inGrid = zoom >= 0 && zoom <= 5 && x >= 0 && y >= 0 && x < (1 << zoom) && y < std::max(1, (1 << zoom) / 2);
  std::optional<FakePanorama> panorama;
  Fault fault = Fault::none;
  {
    std::lock_guard lock(_mutex);
    auto found = _panoramas.find(id);
    // Copied, because the picture is drawn after the lock is released.
    if (found != _panoramas.end()) panorama = found->second;
    fault = _faults[Target::tiles];
    // Asked only when no fault is set for all tiles. It runs under the lock, so the function must
    // not call Add, SetFault or SetTileFault.
    if (fault == Fault::none && _tileFault) fault = _tileFault(x, y, zoom);
  }
  if (!panorama || !inGrid) return WithCors({.status = 404, .body = "Not Found"});
  // Made outside the lock, so tiles are made side by side as they are asked.
  return Faulty(fault, Picture(*panorama, x, y, zoom), target);
}

// At zoom 2 and coverage 0.8125 the grid is 2048 wide and the picture 1664 by 832. Tile (3, 1)
// starts at column 1536 and row 512, so it turns black from its column 128 and grey from its row
// 320. Rows are tested first, so the corner outside both is grey.
HttpServer::Response StreetViewFake::Picture(const FakePanorama& panorama, int x, int y, int zoom) const {
  const int gridWidth = kTile << zoom;
  const int pictureWidth = static_cast<int>(std::lround(gridWidth * panorama.coverage));
  const int pictureHeight = pictureWidth / 2;
  std::vector<Bytes> rows;
  rows.reserve(kTile);
  for (int row = 0; row < kTile; ++row) {
    Bytes pixels;
    pixels.reserve(kTile * 3);
    const int gridRow = y * kTile + row;
    for (int column = 0; column < kTile; ++column) {
      const int gridColumn = x * kTile + column;
      if (gridRow >= pictureHeight) {
        pixels.insert(pixels.end(), {grey, grey, grey});
      } else if (gridColumn >= pictureWidth) {
        pixels.insert(pixels.end(), {0, 0, 0});
      } else {
        pixels.insert(pixels.end(), {Red(x), Green(y), blue});
      }
    }
    rows.push_back(std::move(pixels));
  }
  const Bytes png = HandMadePng(kTile, kTile, rows);
  return {.body = std::string(png.begin(), png.end())};
}

HttpServer::Response StreetViewFake::Faulty(Fault fault, HttpServer::Response good, const std::string& target) const {
  switch (fault) {
    case Fault::none: break;
    case Fault::slow: good.delay = slowDelay; break;
    case Fault::notFound: good = {.status = 404, .body = "Not Found"}; break;
    case Fault::serverError: good = {.status = 500, .body = "Internal Server Error"}; break;
    // Announces more than is sent: 1000 bytes are announced as 2100. The added 100 keeps the
    // length too large even for an empty body.
    case Fault::closeMidBody: good.announcedLength = good.body.size() * 2 + 100; break;
    case Fault::garbage: good.body = "\x89garbage <html>not what was asked ]] [[ {"; break;
    case Fault::oversized:
      // Taken before the body grows, so 1000 bytes are announced as 250 while 4 MiB more follow
      // them.
      good.announcedLength = good.body.size() / 4;
      good.body += std::string(4u << 20, 'x');
      break;
    case Fault::redirectLoop:
      good = {.status = 302, .body = ""};
      // Points back at the request's own target, so following it leads to the same answer again.
      good.headers.emplace_back("Location", target);
      break;
  }
  return WithCors(std::move(good));
}

}  // namespace promenade::testing
