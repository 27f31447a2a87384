#include "engine/net/WebClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <utility>

namespace engine {

namespace {
void InitCurlOnce() {
  static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (initialised != CURLE_OK) throw std::runtime_error("WebClient : libcurl could not be initialised");
}

// Curl's own texts name hosts but not queries; this holds even if a later
// version starts quoting the URL.
std::string WithoutQuery(std::string text, const std::string& url) {
  const auto query = url.find_first_of("?#");
  if (query == std::string::npos) return text;
  const std::string secret = url.substr(query);
  for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at)) text.erase(at, secret.size());
  return text;
}
}  // namespace

struct WebClient::Transfer {
  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  std::shared_ptr<WebRequest> request;
  Ref<const Object> owner;
  bool hasOwner = false;
  std::size_t maxBodyBytes = 0;
  bool bodyTooLarge = false;
  bool finished = false;
  std::array<char, CURL_ERROR_SIZE> errorText{};

  Transfer() = default;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  ~Transfer() {
    if (!easy) return;
    if (!finished) curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
  }

  bool ownerGone() const { return hasOwner && !owner; }

  static std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    auto& body = transfer.request->_body;
    const std::size_t bytes = size * count;
    if (bytes > transfer.maxBodyBytes - body.size()) {
      transfer.bodyTooLarge = true;
      return 0;  // less than given: curl ends the transfer
    }
    body.insert(body.end(), data, data + bytes);
    return bytes;
  }

  CURLcode Configure(const WebRequestSettings& settings) {
    CURLcode result = CURLE_OK;
    auto set = [&](CURLoption option, auto value) {
      if (result == CURLE_OK) result = curl_easy_setopt(easy, option, value);
    };
    set(CURLOPT_URL, request->url().c_str());
    set(CURLOPT_HTTPGET, 1L);
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, 5L);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connectTimeout.count()));
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(settings.timeout.count()));
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(std::min<std::size_t>(settings.maxBodyBytes, INT64_MAX)));
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_USERAGENT, "Promenade");
    set(CURLOPT_ERRORBUFFER, errorText.data());
    set(CURLOPT_WRITEFUNCTION, &Transfer::WriteBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(this));
    set(CURLOPT_PRIVATE, static_cast<void*>(this));
    return result;
  }

  // Leaves the multi handle and writes the outcome into the request.
  void Finish(CURLcode result) {
    curl_multi_remove_handle(multi, easy);
    finished = true;
    WebRequest& done = *request;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &done._statusCode);
    const std::string where = RedactUrl(done.url()) + ": ";
    if (bodyTooLarge || result == CURLE_FILESIZE_EXCEEDED) {
      done._error = where + "the response is larger than the limit of " + std::to_string(maxBodyBytes) + " bytes";
      done._body.clear();
    } else if (result != CURLE_OK) {
      const std::string detail = errorText[0] ? errorText.data() : curl_easy_strerror(result);
      done._error = where + WithoutQuery(detail, done.url());
    } else if (done._statusCode < 200 || done._statusCode >= 300) {
      done._error = where + "HTTP status " + std::to_string(done._statusCode);
    }
  }

  // A request that could not be handed to curl fails on the next frame, as
  // every other failure does.
  void FailEarly(const std::string& why) {
    finished = true;
    request->_error = RedactUrl(request->url()) + ": " + why;
  }
};

WebClient::WebClient(World& world)
    : _world(world),
      _multi((InitCurlOnce(), curl_multi_init())),
      _handle(std::make_shared<WebClient*>(this)),
      _hook(world.AddFrameHook(FramePhase::Async, [this] { Poll(); })) {
  if (!_multi) throw std::runtime_error("WebClient : libcurl could not be initialised");
}

WebClient::~WebClient() {
  _world.RemoveFrameHook(_hook);
  *_handle = nullptr;
  for (auto& transfer : _transfers) transfer->request->Abandon();
  _transfers.clear();
  curl_multi_cleanup(_multi);
}

WebClient& WebClient::Of(World& world) { return world.State<WebClient>(); }

std::shared_ptr<WebRequest> WebClient::Get(std::string url, WebRequest::Completion onComplete, const Object* owner) {
  auto request = std::shared_ptr<WebRequest>(
      new WebRequest(_handle, std::move(url), std::move(onComplete), _world.frameCount()));
  auto transfer = std::make_unique<Transfer>();
  transfer->multi = _multi;
  transfer->request = request;
  transfer->owner = owner;
  transfer->hasOwner = owner != nullptr;
  transfer->maxBodyBytes = settings.maxBodyBytes;
  transfer->easy = curl_easy_init();
  if (!transfer->easy) {
    transfer->FailEarly("the request could not be created");
  } else if (CURLcode configured = transfer->Configure(settings); configured != CURLE_OK) {
    transfer->FailEarly(curl_easy_strerror(configured));
  } else if (CURLMcode added = curl_multi_add_handle(_multi, transfer->easy); added != CURLM_OK) {
    transfer->FailEarly(curl_multi_strerror(added));
  }
  _transfers.push_back(std::move(transfer));
  return request;
}

void WebClient::WaitForActivity(std::chrono::milliseconds limit) {
  const bool reportReady = std::any_of(_transfers.begin(), _transfers.end(), [](const auto& t) { return t->finished; });
  if (reportReady || _transfers.empty()) return;
  curl_multi_poll(_multi, nullptr, 0, static_cast<int>(limit.count()), nullptr);
}

void WebClient::Poll() {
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

void WebClient::Perform() {
  if (_transfers.empty()) return;
  int running = 0;
  curl_multi_perform(_multi, &running);
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(_multi, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    void* transfer = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
    static_cast<Transfer*>(transfer)->Finish(message->data.result);
  }
}

void WebClient::ReportDue() {
  // Taken out first: a completion may start, cancel or drop other requests.
  std::vector<std::unique_ptr<Transfer>> due;
  const std::int64_t frame = _world.frameCount();
  for (auto& transfer : _transfers)
    if (transfer->finished && transfer->request->_startFrame < frame) due.push_back(std::move(transfer));
  std::erase(_transfers, nullptr);
  for (auto& transfer : due) {
    WebRequest& request = *transfer->request;
    if (transfer->ownerGone()) request.Abandon();
    if (request._cancelled) continue;
    request._done = true;
    WebRequest::Completion complete = std::move(request._onComplete);
    request._onComplete = nullptr;
    if (complete) _world.Guarded("WebRequest completion", [&] { complete(request); });
  }
}

void WebClient::Remove(const WebRequest& request) {
  std::erase_if(_transfers, [&](const auto& transfer) { return transfer->request.get() == &request; });
}

}  // namespace engine
