// What both builds' clients do alike: the requests' bookkeeping and the
// reporting of their completions. The backends start and move the transfers.
#include "engine/net/WebClient.h"

#include <cctype>
#include <utility>

namespace engine {

namespace {
bool IsHttp(std::string_view url) {
  std::string scheme(url.substr(0, url.find("://")));
  if (scheme.size() == url.size()) return false;
  // tolower needs a value in unsigned char's range; a negative char would be undefined behaviour.
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return scheme == "http" || scheme == "https";
}
}  // namespace

WebClient::Transfer::Transfer(std::shared_ptr<WebRequest> request, const Object* owner, std::size_t maxBodyBytes)
    : request(std::move(request)), owner(owner), hasOwner(owner != nullptr), maxBodyBytes(maxBodyBytes) {}

void WebClient::Transfer::Finish(long statusCode, const std::string& failure) {
  finished = true;
  WebRequest& done = *request;
  done._statusCode = statusCode;
  const std::string where = RedactUrl(done.url()) + ": ";
  // A failure outranks the status, so a transfer that breaks off after a 200 still fails and loses
  // its partial body. A bad status such as 404 sets the error but keeps the body.
  if (!failure.empty()) {
    done._error = where + failure;
    done._body.clear();
  } else if (statusCode < 200 || statusCode >= 300) {
    done._error = where + "HTTP status " + std::to_string(statusCode);
  }
}

std::string WebClient::Transfer::BodyTooLarge() const {
  return "the response is larger than the limit of " + std::to_string(maxBodyBytes) + " bytes";
}

WebClient::WebClient(World& world)
    : _world(world),
      _multi(OpenMulti()),
      _handle(std::make_shared<WebClient*>(this)),
      _hook(world.AddFrameHook(FramePhase::Async, [this] { Poll(); })) {}

WebClient::~WebClient() {
  // The hook captures this, so it goes before anything that Poll uses is torn down.
  _world.RemoveFrameHook(_hook);
  *_handle = nullptr;
  // Requests may outlive the client, so their callbacks are dropped here. The transfers are then
  // destroyed before CloseMulti, because a running desktop transfer still has to leave the multi
  // handle.
  for (auto& transfer : _transfers) transfer->request->Abandon();
  _transfers.clear();
  CloseMulti();
}

WebClient& WebClient::Of(World& world) { return world.State<WebClient>(); }

std::shared_ptr<WebRequest> WebClient::Get(std::string url, WebRequest::Completion onComplete, const Object* owner) {
  auto request = std::shared_ptr<WebRequest>(
      new WebRequest(_handle, std::move(url), std::move(onComplete), _world.frameCount()));
  if (IsHttp(request->url())) {
    _transfers.push_back(Start(request, owner));
  } else {
    // Refused here, so both builds refuse alike; it fails on a later frame, as every other failure does.
    auto refused = std::make_unique<Transfer>(request, owner, settings.maxBodyBytes);
    refused->Finish(0, "only http and https are fetched");
    _transfers.push_back(std::move(refused));
  }
  return request;
}

void WebClient::Poll() {
  // Orphans go first, so no work is spent on them; reporting goes last, so what Perform finishes
  // can be reported in the same frame.
  DropOrphans();
  Perform();
  ReportDue();
}

void WebClient::DropOrphans() {
  std::erase_if(_transfers, [](const auto& transfer) {
    if (!transfer->ownerGone()) return false;
    transfer->request->Abandon();
    return true;
  });
}

void WebClient::ReportDue() {
  // Taken out first: a completion may start, cancel or drop other requests.
  std::vector<std::unique_ptr<Transfer>> due;
  const std::int64_t frame = _world.frameCount();
  // A request started in frame 7 and finished in frame 7 waits for frame 8. Moving a transfer out
  // leaves a null entry, which the erase below removes.
  for (auto& transfer : _transfers)
    if (transfer->finished && transfer->request->_startFrame < frame) due.push_back(std::move(transfer));
  std::erase(_transfers, nullptr);
  for (auto& transfer : due) {
    WebRequest& request = *transfer->request;
    // Checked again for each transfer, since an earlier completion in this loop may have destroyed
    // this owner or cancelled this request. Remove cannot find a transfer already taken out, so
    // the cancelled flag is what stops it.
    if (transfer->ownerGone()) request.Abandon();
    if (request._cancelled) continue;
    request._done = true;
    // Moved to a local so that the request no longer holds the callback, which may itself hold the
    // request. _done is already set, so a Cancel from inside the callback does nothing.
    WebRequest::Completion complete = std::move(request._onComplete);
    request._onComplete = nullptr;
    if (complete) _world.Guarded("WebRequest completion", [&] { complete(request); });
  }
}

void WebClient::Remove(const WebRequest& request) {
  // Matches by identity, not by URL, so another request for the same address stays.
  std::erase_if(_transfers, [&](const auto& transfer) { return transfer->request.get() == &request; });
}

}  // namespace engine
