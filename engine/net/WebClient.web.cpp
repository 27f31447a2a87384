// The browser's web client: GET requests through the browser's fetch
// (emscripten's fetch API), which runs beside the page and calls back on the
// main thread between frames; completions are reported from the frame hook,
// each on a frame later than the one its request started in. The browser
// verifies TLS itself and follows redirects.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

#include "engine/net/WebClient.h"

namespace engine {

// One request's fetch and bookkeeping. The fetch keeps this object's address as its userData, so
// the object must stay in place; _transfers holds it by unique_ptr, and moving that pointer does
// not move the object.
struct WebClient::Transfer {
  std::shared_ptr<WebRequest> request;
  Ref<const Object> owner;
  bool hasOwner = false;
  std::size_t maxBodyBytes = 0;
  emscripten_fetch_t* fetch = nullptr;
  bool finished = false;

  Transfer() = default;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  ~Transfer() {
    if (fetch) emscripten_fetch_close(fetch);  // aborts one still running
  }

  bool ownerGone() const { return hasOwner && !owner; }

  // Serves as both the success and the error callback, so the outcome is read from the fetch
  // itself. It only records the result; the completion runs later, from ReportDue.
  static void Done(emscripten_fetch_t* fetch) {
    auto& transfer = *static_cast<Transfer*>(fetch->userData);
    WebRequest& done = *transfer.request;
    transfer.finished = true;
    done._statusCode = fetch->status;
    const std::string where = RedactUrl(done.url()) + ": ";
    // The size is tested first, so an oversized 404 is reported as too large rather than by its
    // status.
    if (fetch->numBytes > transfer.maxBodyBytes) {
      done._error = where + "the response is larger than the limit of " + std::to_string(transfer.maxBodyBytes) + " bytes";
    } else if (fetch->status == 0) {
      done._error = where + "the network request failed";
    } else if (fetch->status < 200 || fetch->status >= 300) {
      done._error = where + "HTTP status " + std::to_string(fetch->status);
    } else {
      // The data belongs to the fetch and is released by the close below, so it is copied first.
      // Only a 2xx answer within the limit gets this far.
      done._body.assign(fetch->data, fetch->data + fetch->numBytes);
    }
    emscripten_fetch_close(fetch);
    // Null tells the destructor that there is no fetch left to close.
    transfer.fetch = nullptr;
  }
};

WebClient::WebClient(World& world)
    : _world(world),
      _multi(nullptr),
      _handle(std::make_shared<WebClient*>(this)),
      _hook(world.AddFrameHook(FramePhase::Async, [this] { Poll(); })) {}

WebClient::~WebClient() {
  // The hook calls Poll on this client, so it is removed before the transfers go. Nulling the
  // shared handle tells requests that outlive the client that it is gone.
  _world.RemoveFrameHook(_hook);
  *_handle = nullptr;
  for (auto& transfer : _transfers) transfer->request->Abandon();
  _transfers.clear();
}

WebClient& WebClient::Of(World& world) { return world.State<WebClient>(); }

std::shared_ptr<WebRequest> WebClient::Get(std::string url, WebRequest::Completion onComplete, const Object* owner) {
  auto request = std::shared_ptr<WebRequest>(
      new WebRequest(_handle, std::move(url), std::move(onComplete), _world.frameCount()));
  auto transfer = std::make_unique<Transfer>();
  transfer->request = request;
  transfer->owner = owner;
  transfer->hasOwner = owner != nullptr;
  transfer->maxBodyBytes = settings.maxBodyBytes;
  // rfind with position 0 tries the start of the text alone, which makes it a prefix test.
  if (request->url().rfind("http://", 0) != 0 && request->url().rfind("https://", 0) != 0) {
    // Marked finished without a fetch, so the refusal takes the same path through ReportDue as
    // other failures and is not reported inside Get.
    transfer->finished = true;
    request->_error = RedactUrl(request->url()) + ": only http and https are fetched";
  } else {
    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    // requestMethod is an array inside the struct, so the text is copied in rather than pointed
    // to.
    std::strcpy(attributes.requestMethod, "GET");
    // Makes the whole body available in fetch->data, which Done copies from.
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attributes.timeoutMSecs = static_cast<unsigned long>(settings.timeout.count());
    // A plain pointer that owns nothing; it holds because the transfer is kept in _transfers
    // below.
    attributes.userData = transfer.get();
    attributes.onsuccess = &Transfer::Done;
    attributes.onerror = &Transfer::Done;
    transfer->fetch = emscripten_fetch(&attributes, request->url().c_str());
  }
  _transfers.push_back(std::move(transfer));
  return request;
}

// The browser delivers between frames; there is nothing to wait on here.
void WebClient::WaitForActivity(std::chrono::milliseconds) {}

void WebClient::Poll() {
  // Orphans are dropped before reporting. Nothing has to be moved along here, as the browser runs
  // the fetches itself.
  DropOrphans();
  ReportDue();
}

void WebClient::DropOrphans() {
  std::erase_if(_transfers, [](const auto& transfer) {
    if (!transfer->ownerGone()) return false;
    // Drops the callback and marks the request cancelled; erasing the transfer then closes a fetch
    // still open.
    transfer->request->Abandon();
    return true;
  });
}

void WebClient::Perform() {}

void WebClient::ReportDue() {
  std::vector<std::unique_ptr<Transfer>> due;
  const std::int64_t frame = _world.frameCount();
  // The frame test holds back a request refused or answered in the frame it started in. Entries
  // moved out become null and are erased below.
  for (auto& transfer : _transfers)
    if (transfer->finished && transfer->request->_startFrame < frame) due.push_back(std::move(transfer));
  std::erase(_transfers, nullptr);
  for (auto& transfer : due) {
    WebRequest& request = *transfer->request;
    // An earlier completion in this loop may have destroyed the owner or cancelled the request
    // after it was taken out, so both are looked at again just before the call.
    if (transfer->ownerGone()) request.Abandon();
    if (request._cancelled) continue;
    request._done = true;
    // The callback leaves the request before it runs, so a callback that holds the request does
    // not keep it alive in a cycle.
    WebRequest::Completion complete = std::move(request._onComplete);
    request._onComplete = nullptr;
    if (complete) _world.Guarded("WebRequest completion", [&] { complete(request); });
  }
}

void WebClient::Remove(const WebRequest& request) {
  std::erase_if(_transfers, [&](const auto& transfer) { return transfer->request.get() == &request; });
}

}  // namespace engine
