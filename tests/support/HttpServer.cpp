/*
 * Answers HTTP requests from tests on a loopback port. One thread accepts connections and gives
 * each its own thread, which reads the request head, looks up a handler by path, waits out the
 * response's delay, sends the reply and closes. The routes, the targets received, the connection
 * threads and the stop flag are shared under _mutex. The destructor raises the flag, wakes the
 * waiting threads and joins them before it closes the listening socket and the pipe.
 */
#include "tests/support/HttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <system_error>

namespace promenade::testing {

namespace {
using namespace std::chrono_literals;

constexpr auto kSlice = 50ms;           // how often a waiting connection looks at the stop flag
constexpr auto kReadLimit = 2s;         // a client that sends no full request head in time is dropped
constexpr std::size_t kHeadLimit = 16 * 1024;

// Reads errno, so call it straight after the failed call, before anything else can change it.
[[noreturn]] void Fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

// Also true when the peer has closed or the socket failed; the recv that follows then returns 0 or
// less and ends the caller's loop.
bool Readable(int socket, std::chrono::milliseconds wait) {
  pollfd entry{socket, POLLIN, 0};
  return ::poll(&entry, 1, static_cast<int>(wait.count())) > 0;
}

void SendAll(int socket, std::string_view data) {
  while (!data.empty()) {
    // send may take just part of the data, hence the loop. Without MSG_NOSIGNAL a client that has
    // gone would raise SIGPIPE, which by default ends the test program.
    const ssize_t sent = ::send(socket, data.data(), data.size(), MSG_NOSIGNAL);
    if (sent <= 0) return;  // the client went away: nothing left to do
    data.remove_prefix(static_cast<std::size_t>(sent));
  }
}

std::string_view Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

// Without a '?' find gives npos and substr keeps the whole target.
std::string PathOf(const std::string& target) { return target.substr(0, target.find('?')); }
}  // namespace

HttpServer::HttpServer() {
  _listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (_listener < 0) Fail("socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) Fail("bind");
  if (::listen(_listener, 64) != 0) Fail("listen");
  // Port 0 let the system choose at bind, so the real port has to be read back.
  if (::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) Fail("getsockname");
  _port = ntohs(address.sin_port);
  if (::pipe2(_wake, O_CLOEXEC) != 0) Fail("pipe2");
  _acceptor = std::thread([this] { AcceptLoop(); });
}

HttpServer::~HttpServer() {
  {
    // Set under the lock, so an answer about to wait for its delay can't miss both the flag and
    // the notification.
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _stopped.notify_all();
  const char stop = 1;
  (void)!::write(_wake[1], &stop, 1);
  _acceptor.join();
  // No new connection threads start once the acceptor has ended.
  for (auto& connection : _connections) connection.join();
  ::close(_listener);
  ::close(_wake[0]);
  ::close(_wake[1]);
}

void HttpServer::Serve(std::string path, Response response) {
  Serve(std::move(path), [response = std::move(response)](const std::string&) { return response; });
}

void HttpServer::Serve(std::string path, Handler handler) {
  std::lock_guard lock(_mutex);
  _routes[std::move(path)] = std::move(handler);
}

void HttpServer::ServeOthers(Handler handler) {
  std::lock_guard lock(_mutex);
  _others = std::move(handler);
}

std::string HttpServer::Url(std::string_view target) const {
  return "http://127.0.0.1:" + std::to_string(_port) + std::string(target);
}

int HttpServer::RequestCount(std::string_view path) const {
  std::lock_guard lock(_mutex);
  return static_cast<int>(std::count_if(_targets.begin(), _targets.end(),
                                        [&](const std::string& target) { return PathOf(target) == path; }));
}

std::vector<std::string> HttpServer::targets() const {
  std::lock_guard lock(_mutex);
  return _targets;
}

void HttpServer::AcceptLoop() {
  for (;;) {
    pollfd entries[2] = {{_listener, POLLIN, 0}, {_wake[0], POLLIN, 0}};
    if (::poll(entries, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Looked at before the listener, so a stop wins over connections still queued.
    if (entries[1].revents) return;
    const int connection = ::accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    std::lock_guard lock(_mutex);
    _connections.emplace_back([this, connection] {
      Answer(connection);
      ::close(connection);
    });
  }
}

bool HttpServer::ReadRequestHead(int connection, std::string& head) {
  const auto deadline = std::chrono::steady_clock::now() + kReadLimit;
  char buffer[4096];
  while (head.find("\r\n\r\n") == std::string::npos) {
    {
      std::lock_guard lock(_mutex);
      if (_stopping) return false;
    }
    // The size is checked before a read, so head can reach 16384 + 4096 = 20480 bytes.
    if (std::chrono::steady_clock::now() > deadline || head.size() > kHeadLimit) return false;
    if (!Readable(connection, kSlice)) continue;
    const ssize_t received = ::recv(connection, buffer, sizeof buffer, 0);
    if (received <= 0) return false;
    head.append(buffer, static_cast<std::size_t>(received));
  }
  return true;
}

HttpServer::Response HttpServer::Route(const std::string& target) {
  Handler handler;
  {
    std::lock_guard lock(_mutex);
    // Recorded before the handler runs, so a handler that asks for the count finds its own request
    // in it. The handler is copied out, so replacing the route meanwhile doesn't affect this call.
    _targets.push_back(target);
    auto route = _routes.find(PathOf(target));
    handler = route != _routes.end() ? route->second : _others;
  }
  // Run unlocked: a handler may ask the server for its counts.
  return handler ? handler(target) : Response{.status = 404, .body = "Not Found"};
}

void HttpServer::Answer(int connection) {
  std::string head;
  if (!ReadRequestHead(connection, head)) return;
  // "GET /target HTTP/1.1"
  const auto targetStart = head.find(' ') + 1;
  // For "GET /a?b=1 HTTP/1.1" the target starts at 4 and ends at 10. With no space at all, npos +
  // 1 wraps to 0, which the next line catches.
  const auto targetEnd = head.find(' ', targetStart);
  if (targetStart == 0 || targetEnd == std::string::npos) return;
  const Response response = Route(head.substr(targetStart, targetEnd - targetStart));
  {
    std::unique_lock lock(_mutex);
    // Waits without holding the lock, and returns true as soon as the server stops, in which case
    // the connection closes unanswered.
    if (_stopped.wait_for(lock, response.delay, [this] { return _stopping; })) return;
  }
  std::string reply = "HTTP/1.1 " + std::to_string(response.status) + " " + std::string(Reason(response.status)) +
                      "\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n";
  for (const auto& [name, value] : response.headers) reply += name + ": " + value + "\r\n";
  if (response.sendLength)
    reply += "Content-Length: " + std::to_string(response.announcedLength.value_or(response.body.size())) + "\r\n";
  reply += "\r\n" + response.body;
  SendAll(connection, reply);
  // Closing with unread bytes would reset the connection under the client's
  // feet: finish sending, then wait (briefly) for the client to close.
  ::shutdown(connection, SHUT_WR);
  char drain[256];
  // Ends when the client closes, or when nothing arrives for 50 ms.
  while (Readable(connection, kSlice) && ::recv(connection, drain, sizeof drain, 0) > 0) {
  }
}

}  // namespace promenade::testing
