#pragma once
// The World's web client: runs GET requests from a frame hook at
// FramePhase::Async and reports their completions on the main thread, each on
// a frame later than the one its request started in (WebClient.cpp, both
// builds). The desktop's backend is libcurl's multi interface: each frame it
// moves every transfer as far as it can without waiting (curl resolves names
// on its own thread), so the frame never blocks on the network
// (WebClientBackend.cpp). The browser's is its fetch (WebClientBackend.web.cpp).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/WebRequest.h"
#include "engine/scene/World.h"

namespace engine {

struct WebRequestSettings {
  std::chrono::milliseconds connectTimeout{10'000};
  // The whole transfer, connection included.
  std::chrono::milliseconds timeout{60'000};
  // A larger body fails the request.
  std::size_t maxBodyBytes = 64u * 1024u * 1024u;
};

class WebClient {
 public:
  explicit WebClient(World& world);
  ~WebClient();
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  // The World's client, made and hooked into its frames on first use.
  static WebClient& Of(World& world);

  // Used by requests started afterwards. TLS certificates and host names are
  // always verified; only http and https are fetched, redirects included.
  WebRequestSettings settings;

  // Starts a GET. onComplete runs once on a later frame, unless the request is
  // cancelled first, or its owner (when given) is destroyed first.
  std::shared_ptr<WebRequest> Get(std::string url, WebRequest::Completion onComplete, const Object* owner = nullptr);

  // Requests started and not yet reported or cancelled.
  std::size_t pendingCount() const { return _transfers.size(); }

  // Waits at most `limit` for network activity, returning at once when a
  // completion is ready to report. For tools and tests with nothing else to
  // do between frames; the frame loop itself never waits.
  void WaitForActivity(std::chrono::milliseconds limit);

  World& world() const { return _world; }

 private:
  friend class WebRequest;

  // A request on its way, as both builds keep it; the curl transfer and the
  // browser's fetch transfer derive from it, each in its build's backend.
  struct Transfer {
    Transfer(std::shared_ptr<WebRequest> request, const Object* owner, std::size_t maxBodyBytes);
    virtual ~Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    bool ownerGone() const { return hasOwner && !owner; }
    // Writes the outcome into the request: the failure when there is one
    // (the body, if any came, is dropped), else a status outside 2xx fails it.
    // Errors name the URL without its secrets.
    void Finish(long statusCode, const std::string& failure);
    // The failure of a body over maxBodyBytes.
    std::string BodyTooLarge() const;

    std::shared_ptr<WebRequest> request;
    Ref<const Object> owner;
    bool hasOwner = false;
    std::size_t maxBodyBytes = 0;
    bool finished = false;
  };
  struct CurlTransfer;
  struct FetchTransfer;

  // The backend's part of the client.
  static void* OpenMulti();
  void CloseMulti();
  // Hands the request to the network; a request the backend cannot send
  // comes back finished with its error.
  std::unique_ptr<Transfer> Start(std::shared_ptr<WebRequest> request, const Object* owner);
  void Perform();

  void Poll();
  void DropOrphans();
  void ReportDue();
  void Remove(const WebRequest& request);

  World& _world;
  void* _multi;  // CURLM*, which libcurl declares as void; the browser's backend has none
  std::shared_ptr<WebClient*> _handle;  // shared with the requests, nulled at the end
  World::HookId _hook;
  std::vector<std::unique_ptr<Transfer>> _transfers;  // running, or finished and not yet reported
};

}  // namespace engine
