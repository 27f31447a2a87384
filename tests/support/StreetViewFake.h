#pragma once
// A loopback stand-in for the street-level panorama service. Its answers are
// built from the reading rules of our metadata reader (values at fixed index
// paths), never recorded from the real service; its tiles are generated
// PNGs. It can be told to fail in the ways a network fails. Every answer
// carries CORS headers, as a browser needs.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/HttpServer.h"

namespace promenade::testing {

struct FakePanorama {
  std::string id{};
  double longitude = 0;
  double latitude = 0;
  std::optional<double> altitude{};
  std::string title{};
  // The answer's north element: the reader turns it into 360 minus it.
  double northElement = 0;
  // Identifiers of other panoramas of the fake, in answer order.
  std::vector<std::string> neighbours{};
  // Records appended after the neighbours, as they are (broken ones).
  std::vector<nlohmann::json> extraRecords{};
  // The neighbour count override; none sends null.
  std::optional<int> countOverride{};
  // The part of the tile grid's width the picture covers; the rest of the
  // grid is empty (grey below the picture, black right of it).
  double coverage = 0.8125;
};

class StreetViewFake {
 public:
  enum class Fault { none, slow, notFound, serverError, closeMidBody, garbage, oversized, redirectLoop };
  // Where a fault applies.
  enum class Target { registration, metadata, tiles };

  // The "pb" templates and callback names this fake understands.
  static constexpr const char* byIdPb = "{id}!{lang}";
  static constexpr const char* byPositionPb = "{lat}!{lng}!{radius}!{lang}";
  static constexpr const char* callback = "_fakeCallback";
  // How long a slow answer waits.
  static constexpr std::chrono::milliseconds slowDelay{12000};

  StreetViewFake();

  void Add(FakePanorama panorama);
  void SetFault(Target target, Fault fault);
  // Per tile (column, row, zoom); applies on top of SetFault's tile fault.
  void SetTileFault(std::function<Fault(int x, int y, int zoom)> fault);

  // "http://127.0.0.1:<port>": every host of the service.
  std::string host() const;
  // The colour of picture pixels in tile (x, y).
  static std::uint8_t Red(int x) { return static_cast<std::uint8_t>(30 + 25 * x); }
  static std::uint8_t Green(int y) { return static_cast<std::uint8_t>(30 + 50 * y); }
  static constexpr std::uint8_t blue = 100;
  static constexpr std::uint8_t grey = 205;
  // The answer the fake gives for a panorama, unwrapped.
  nlohmann::json Answer(const FakePanorama& panorama, bool byId) const;

 private:
  HttpServer::Response Metadata(const std::string& target, bool byId, bool wrapped);
  HttpServer::Response Tile(const std::string& target);
  HttpServer::Response Faulty(Fault fault, HttpServer::Response good, const std::string& path) const;
  HttpServer::Response Picture(const FakePanorama& panorama, int x, int y, int zoom) const;
  const FakePanorama* Nearest(double longitude, double latitude) const;
  nlohmann::json Record(const FakePanorama& panorama) const;

  mutable std::mutex _mutex;
  std::map<std::string, FakePanorama> _panoramas;
  std::map<Target, Fault> _faults;
  std::function<Fault(int, int, int)> _tileFault;

 public:
  // Last, so it stops answering before what its answers read goes.
  HttpServer server;
};

}  // namespace promenade::testing
