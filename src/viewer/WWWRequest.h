#pragma once
// The viewer's web request: a GET of a URL after the optional app-wide
// rewrite OnPrepareURL, run on the one hidden scene object
// "__Pano WWWClient__" (made on first use). OnComplete is raised once, on a
// later frame; a disposed request, or one whose client object is destroyed,
// raises nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/events/Signal.h"
#include "engine/net/WebRequest.h"
#include "engine/scene/World.h"

namespace tavrel {

class WWWRequest {
  struct Private {};

 public:
  using PrepareURL = std::function<std::string(const std::string& url)>;

  // The rewrite every URL passes through before it is sent; empty for none.
  // App-wide: one per World, empty in a new World.
  static PrepareURL& OnPrepareURL(engine::World& world = engine::World::Current());

  // Starts the request. It runs to its end even when the caller keeps no
  // reference to it.
  static std::shared_ptr<WWWRequest> Create(const std::string& url, engine::World& world = engine::World::Current());

  WWWRequest(Private, std::shared_ptr<engine::WebRequest> request);

  engine::Signal<WWWRequest&> OnComplete;

  // The URL as sent, after the rewrite. Log error(), never this.
  const std::string& url() const { return _request->url(); }
  bool isDone() const { return _request->isDone(); }
  bool hasErrors() const { return _request->hasErrors(); }
  const std::string& error() const { return _request->error(); }
  long statusCode() const { return _request->statusCode(); }
  const std::vector<std::uint8_t>& bytes() const { return _request->bytes(); }
  std::string_view text() const { return _request->text(); }
  // A new texture decoded from the body on first use, then kept.
  engine::Object* texture() { return _request->texture(); }

  // Cancels the request if it is still running; OnComplete is not raised.
  void Dispose() { _request->Cancel(); }

 private:
  std::shared_ptr<engine::WebRequest> _request;
};

}  // namespace tavrel
