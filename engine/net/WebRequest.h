#pragma once
// One web GET request, run by the World's WebClient. Its completion is
// reported exactly once, on a later frame, on the main thread; a cancelled
// request reports nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class WebClient;

// Turns the bytes of a received picture into a texture, or throws with a clear
// message when they are not one. engine/render installs its decoder; until one
// is installed, asking a request for its texture throws.
using TextureDecoder = std::function<std::unique_ptr<Object>(std::span<const std::uint8_t> bytes)>;
// Returns the decoder it replaces, so a test can put that one back.
TextureDecoder SetTextureDecoder(TextureDecoder decoder);

class WebRequest {
 public:
  using Completion = std::function<void(WebRequest&)>;

  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // The URL as sent. It may carry a key in its query: never log it; log
  // error(), or RedactUrl(url()).
  const std::string& url() const { return _url; }
  bool isDone() const { return _done; }
  bool isCancelled() const { return _cancelled; }
  bool hasErrors() const { return !_error.empty(); }
  // Empty on success. Names the URL without its query, fragment or user info.
  const std::string& error() const { return _error; }
  // The HTTP status of the last response; 0 when none arrived.
  long statusCode() const { return _statusCode; }
  const std::vector<std::uint8_t>& bytes() const { return _body; }
  std::string_view text() const;

  // The body decoded as a picture, made on first use and then kept. The World
  // owns it, so it outlives the request until someone destroys it. Empty
  // before completion, after an error, or once the World has ended.
  Object* texture();

  // Stops the transfer; no completion is reported afterwards. Harmless after
  // completion or when the World has ended.
  void Cancel();

 private:
  friend class WebClient;
  WebRequest(std::shared_ptr<WebClient*> client, std::string url, Completion onComplete, std::int64_t startFrame);
  // Cancelled without a word to the client.
  void Abandon();

  std::shared_ptr<WebClient*> _client;  // reads null once the client has ended
  std::string _url;
  Completion _onComplete;
  std::int64_t _startFrame;
  bool _done = false;
  bool _cancelled = false;
  std::string _error;
  long _statusCode = 0;
  std::vector<std::uint8_t> _body;
  Ref<Object> _texture;
  bool _textureMade = false;
};

// The URL without user info, query or fragment: what may appear in a log line.
std::string RedactUrl(std::string_view url);

}  // namespace engine
