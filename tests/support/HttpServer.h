#pragma once
// A tiny HTTP/1.1 server for tests: listens on 127.0.0.1 only, on a port the
// system picks, answers GET requests from a background thread (one more thread
// per connection, so a delayed answer holds up no other), closes every
// connection after its answer. Its destructor stops everything within a
// bounded time, delayed answers included.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace promenade::testing {

class HttpServer {
 public:
  struct Response {
    int status = 200;
    std::string body;
    // Waited before answering.
    std::chrono::milliseconds delay{0};
    // Without a length the body ends when the connection closes.
    bool sendLength = true;
    // Sent as the length instead of the body's size: larger, the connection
    // closes mid-body; smaller, more is sent than announced.
    std::optional<std::size_t> announcedLength{};
    // Further header lines ("Location", "Access-Control-Allow-Origin").
    std::vector<std::pair<std::string, std::string>> headers{};
  };
  // Makes the answer from the request target (path and query).
  using Handler = std::function<Response(const std::string& target)>;

  HttpServer();
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Answers requests for path (the target without its query). Any other
  // path gets 404.
  void Serve(std::string path, Response response);
  void Serve(std::string path, Handler handler);
  // Answers every path that has no route of its own.
  void ServeOthers(Handler handler);

  std::uint16_t port() const { return _port; }
  // "http://127.0.0.1:<port>" followed by target ("/a/b?c=d").
  std::string Url(std::string_view target) const;

  // Requests received for path, any query.
  int RequestCount(std::string_view path) const;
  // Every request target as received, in order of arrival.
  std::vector<std::string> targets() const;

 private:
  void AcceptLoop();
  void Answer(int connection);
  bool ReadRequestHead(int connection, std::string& head);
  Response Route(const std::string& target);

  int _listener = -1;
  int _wake[2] = {-1, -1};  // a byte here stops the accept loop
  std::uint16_t _port = 0;

  mutable std::mutex _mutex;
  std::condition_variable _stopped;
  bool _stopping = false;
  std::map<std::string, Handler, std::less<>> _routes;
  Handler _others;
  std::vector<std::string> _targets;
  std::vector<std::thread> _connections;
  std::thread _acceptor;
};

}  // namespace promenade::testing
