// The desktop's web client backend: libcurl's multi interface.
#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "engine/net/WebClient.h"

namespace engine {

namespace {
void InitCurlOnce() {
  // The static runs the global setup once, however many clients are made. It keeps the result too,
  // so after a failure later calls throw again.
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

// Owns one curl easy handle. Curl holds this object's address for the body, the error text and the
// private pointer, so the object must not move while the handle lives; a unique_ptr keeps it in
// place.
struct WebClient::CurlTransfer : Transfer {
  using Transfer::Transfer;
  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  bool bodyTooLarge = false;
  std::array<char, CURL_ERROR_SIZE> errorText{};

  ~CurlTransfer() override {
    if (!easy) return;
    // finished also tells whether the handle is still in the multi handle: Complete takes it out
    // before setting the flag, and a request that failed in Start never got in. A running one must
    // leave before its cleanup.
    if (!finished) curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
  }

  static std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<CurlTransfer*>(user);
    auto& body = transfer.request->_body;
    const std::size_t bytes = size * count;
    // Subtracting from the limit avoids an overflow in adding the sizes, and the body never
    // outgrows the limit here, so the difference cannot wrap. With a limit of 100 and 90 held, 10
    // more bytes fit and 11 end the transfer.
    if (bytes > transfer.maxBodyBytes - body.size()) {
      transfer.bodyTooLarge = true;
      return 0;  // less than given: curl ends the transfer
    }
    body.insert(body.end(), data, data + bytes);
    return bytes;
  }

  // Stops at the first option that fails and returns its error. The announced size is checked by
  // curl through the file size limit; WriteBody catches bodies that give no size or grow past it.
  CURLcode Configure(const WebRequestSettings& settings) {
    CURLcode result = CURLE_OK;
    // curl_easy_setopt is variadic and does not convert its argument, so each value must already
    // have the exact type its option expects, hence 1L and the casts.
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
    set(CURLOPT_WRITEFUNCTION, &CurlTransfer::WriteBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(this));
    set(CURLOPT_PRIVATE, static_cast<void*>(this));
    return result;
  }

  // Leaves the multi handle and writes the outcome into the request.
  void Complete(CURLcode result) {
    // Taken out before Finish sets finished, since the destructor will then skip the removal.
    curl_multi_remove_handle(multi, easy);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    // Stopping in WriteBody reaches this point as a general write error, so the flag is tested
    // before the result to name the real cause.
    if (bodyTooLarge || result == CURLE_FILESIZE_EXCEEDED) {
      Finish(status, BodyTooLarge());
    } else if (result != CURLE_OK) {
      // Curl fills errorText only when it has details; an empty one falls back to the general text
      // for the code.
      Finish(status, WithoutQuery(errorText[0] ? errorText.data() : curl_easy_strerror(result), request->url()));
    } else {
      // The transfer itself worked, so an empty failure leaves Finish to judge the status.
      Finish(status, {});
    }
  }
};

void* WebClient::OpenMulti() {
  InitCurlOnce();
  CURLM* multi = curl_multi_init();
  if (!multi) throw std::runtime_error("WebClient : libcurl could not be initialised");
  return multi;
}

void WebClient::CloseMulti() { curl_multi_cleanup(_multi); }

std::unique_ptr<WebClient::Transfer> WebClient::Start(std::shared_ptr<WebRequest> request, const Object* owner) {
  // Each failure below marks the transfer finished with status 0 and still returns it, so the
  // caller stores it and ReportDue reports it like the rest.
  auto transfer = std::make_unique<CurlTransfer>(std::move(request), owner, settings.maxBodyBytes);
  transfer->multi = _multi;
  transfer->easy = curl_easy_init();
  // A request that could not be handed to curl fails on the next frame, as
  // every other failure does.
  if (!transfer->easy) {
    transfer->Finish(0, "the request could not be created");
  } else if (CURLcode configured = transfer->Configure(settings); configured != CURLE_OK) {
    transfer->Finish(0, curl_easy_strerror(configured));
  } else if (CURLMcode added = curl_multi_add_handle(_multi, transfer->easy); added != CURLM_OK) {
    transfer->Finish(0, curl_multi_strerror(added));
  }
  return transfer;
}

void WebClient::WaitForActivity(std::chrono::milliseconds limit) {
  // A finished transfer only needs the next frame to be reported, so waiting on the network would
  // delay it.
  const bool reportReady = std::any_of(_transfers.begin(), _transfers.end(), [](const auto& t) { return t->finished; });
  if (reportReady || _transfers.empty()) return;
  curl_multi_poll(_multi, nullptr, 0, static_cast<int>(limit.count()), nullptr);
}

void WebClient::Perform() {
  if (_transfers.empty()) return;
  int running = 0;
  // Moves the transfers on without waiting. The running count is not needed, because endings are
  // read from the message queue below.
  curl_multi_perform(_multi, &running);
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(_multi, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    void* transfer = nullptr;
    // Gives back the pointer stored by Configure. It was stored as a CurlTransfer and must be cast
    // back to that same type, not to the base.
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
    // The result is passed by value because the message does not survive the removal of its
    // handle, which Complete does first.
    static_cast<CurlTransfer*>(transfer)->Complete(message->data.result);
  }
}

}  // namespace engine
