/*
 * Holds what the caller sees of one request: its body as text or texture, and its cancelling.
 * WebClient fills in the body, the error and the done flag; texture() turns the body into an
 * object owned by the World when first asked. The client is reached through a shared pointer that
 * becomes null when it is destroyed, so a request can outlive it.
 */
#include "engine/net/WebRequest.h"

#include <stdexcept>
#include <utility>

#include "engine/net/WebClient.h"

namespace engine {

namespace {
TextureDecoder& InstalledDecoder() {
  // A local static is built on first use, so a decoder can be installed during static
  // initialisation too.
  static TextureDecoder decoder;
  return decoder;
}
}  // namespace

TextureDecoder SetTextureDecoder(TextureDecoder decoder) { return std::exchange(InstalledDecoder(), std::move(decoder)); }

WebRequest::WebRequest(std::shared_ptr<WebClient*> client, std::string url, Completion onComplete,
                       std::int64_t startFrame)
    : _client(std::move(client)), _url(std::move(url)), _onComplete(std::move(onComplete)), _startFrame(startFrame) {}

WebRequest::~WebRequest() = default;

std::string_view WebRequest::text() const {
  return {reinterpret_cast<const char*>(_body.data()), _body.size()};
}

Object* WebRequest::texture() {
  // The flag is tested rather than the pointer, so a texture is made once and is not decoded again
  // if it has since been destroyed.
  if (_textureMade) return _texture.get();
  WebClient* client = *_client;
  if (!_done || hasErrors() || !client) return nullptr;
  const TextureDecoder& decode = InstalledDecoder();
  if (!decode) throw std::logic_error("WebRequest : no texture decoder is installed");
  std::unique_ptr<Object> decoded;
  try {
    decoded = decode(_body);
  } catch (const std::exception& error) {
    throw std::runtime_error(RedactUrl(_url) + ": " + error.what());
  }
  if (!decoded) throw std::runtime_error(RedactUrl(_url) + ": the body is not a picture");
  _texture = &client->world().Own(std::move(decoded));
  _textureMade = true;
  return _texture.get();
}

void WebRequest::Cancel() {
  // Once reported or cancelled there is nothing to take back, so repeated calls do nothing.
  if (_done || _cancelled) return;
  Abandon();
  // Removing the transfer drops its share of this request, so no member is touched afterwards.
  if (WebClient* client = *_client) client->Remove(*this);
}

void WebRequest::Abandon() {
  _cancelled = true;
  _onComplete = nullptr;  // may hold whoever holds this request
}

std::string RedactUrl(std::string_view url) {
  url = url.substr(0, url.find_first_of("?#"));
  const auto scheme = url.find("://");
  const auto hostStart = scheme == std::string_view::npos ? 0 : scheme + 3;
  const auto authority = url.substr(hostStart, url.find('/', hostStart) - hostStart);
  const auto at = authority.rfind('@');
  if (at == std::string_view::npos) return std::string(url);
  return std::string(url.substr(0, hostStart)) + std::string(url.substr(hostStart + at + 1));
}

}  // namespace engine
