// The browser's web client backend: its fetch (emscripten's fetch API), which
// runs beside the page and calls back on the main thread between frames. The
// browser verifies TLS itself and follows redirects.
#include <emscripten/fetch.h>

#include <cstring>

#include "engine/net/WebClient.h"

namespace engine {

struct WebClient::FetchTransfer : Transfer {
  using Transfer::Transfer;
  emscripten_fetch_t* fetch = nullptr;

  ~FetchTransfer() override {
    if (fetch) emscripten_fetch_close(fetch);  // aborts one still running
  }

  static void Done(emscripten_fetch_t* fetch) {
    auto& transfer = *static_cast<FetchTransfer*>(fetch->userData);
    if (fetch->numBytes > transfer.maxBodyBytes) {
      transfer.Finish(fetch->status, transfer.BodyTooLarge());
    } else if (fetch->status == 0) {
      transfer.Finish(0, "the network request failed");
    } else {
      transfer.Finish(fetch->status, {});
      if (!transfer.request->hasErrors()) transfer.request->_body.assign(fetch->data, fetch->data + fetch->numBytes);
    }
    emscripten_fetch_close(fetch);
    transfer.fetch = nullptr;
  }
};

void* WebClient::OpenMulti() { return nullptr; }

void WebClient::CloseMulti() {}

std::unique_ptr<WebClient::Transfer> WebClient::Start(std::shared_ptr<WebRequest> request, const Object* owner) {
  auto transfer = std::make_unique<FetchTransfer>(std::move(request), owner, settings.maxBodyBytes);
  emscripten_fetch_attr_t attributes;
  emscripten_fetch_attr_init(&attributes);
  std::strcpy(attributes.requestMethod, "GET");
  attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attributes.timeoutMSecs = static_cast<unsigned long>(settings.timeout.count());
  attributes.userData = transfer.get();
  attributes.onsuccess = &FetchTransfer::Done;
  attributes.onerror = &FetchTransfer::Done;
  transfer->fetch = emscripten_fetch(&attributes, transfer->request->url().c_str());
  return transfer;
}

// The browser delivers between frames; there is nothing to wait on here.
void WebClient::WaitForActivity(std::chrono::milliseconds) {}

void WebClient::Perform() {}

}  // namespace engine
