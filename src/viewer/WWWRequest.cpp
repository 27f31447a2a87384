#include "src/viewer/WWWRequest.h"

#include <utility>

#include "engine/net/WebClient.h"

namespace tavrel {

namespace {
// The hidden scene object the requests belong to: destroying it cancels
// every request still running.
class WWWClient : public engine::Component {};

struct WWWState {
  WWWRequest::PrepareURL prepareURL;
  engine::Ref<WWWClient> client;
};

WWWClient& ClientOf(engine::World& world) {
  WWWState& state = world.State<WWWState>();
  if (!state.client) state.client = &world.CreateGameObject("__Pano WWWClient__").AddComponent<WWWClient>();
  return *state.client;
}
}  // namespace

WWWRequest::PrepareURL& WWWRequest::OnPrepareURL(engine::World& world) { return world.State<WWWState>().prepareURL; }

std::shared_ptr<WWWRequest> WWWRequest::Create(const std::string& url, engine::World& world) {
  const PrepareURL& prepare = OnPrepareURL(world);
  std::string prepared = prepare ? prepare(url) : url;
  WWWClient& client = ClientOf(world);
  auto www = std::make_shared<WWWRequest>(Private{}, nullptr);
  // The completion holds the request until it is reported or cancelled.
  www->_request = engine::WebClient::Of(world).Get(
      std::move(prepared), [www](engine::WebRequest&) { www->OnComplete.Invoke(*www); }, &client);
  return www;
}

WWWRequest::WWWRequest(Private, std::shared_ptr<engine::WebRequest> request) : _request(std::move(request)) {}

}  // namespace tavrel
