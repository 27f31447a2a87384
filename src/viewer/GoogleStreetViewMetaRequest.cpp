/*
 * Builds the address of a metadata query, starts the fetch and turns the answer into a
 * GoogleStreetViewMeta or an error. Each Create() registers the key, makes the shared object and
 * then calls Send(), which stores the web request and hooks Complete() to it. Complete() fills in
 * the error or the metadata, raises the completion and disposes. The stored web request and its
 * handler tie the two objects to each other, and Dispose() is what unties them.
 */
#include "src/viewer/GoogleStreetViewMetaRequest.h"

#include <iomanip>
#include <locale>
#include <sstream>

#include "engine/core/Log.h"
#include "src/viewer/GoogleStreetViewSettings.h"

namespace tavrel {

namespace {
// With a decimal point whatever the user's locale.
std::string InvariantNumber(double value) {
  // Ten significant digits, not ten decimals: 12.3456789012 becomes 12.3456789, and 52.5 stays
  // 52.5.
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text << std::setprecision(10) << value;
  return text.str();
}

std::string ByIdURL(const GoogleStreetViewSettings& settings, const std::string& id, const std::string& language) {
  // The identifier goes in first and is then searched for the language token. Encoding has turned
  // its braces into %7B and %7D, so an identifier containing "{lang}" is not substituted.
  const std::string pb = Substitute(Substitute(settings.byIdPb, "id", PercentEncode(id)), "lang", PercentEncode(language));
  return settings.apiHost + "/maps/api/js/GeoPhotoService.GetMetadata?pb=" + pb +
         "&callback=" + PercentEncode(settings.byIdCallback);
}

std::string UserContentURL(const GoogleStreetViewSettings& settings, const std::string& id,
                           const std::string& language) {
  const std::string pb =
      Substitute(Substitute(settings.userContentPb, "id", PercentEncode(id)), "lang", PercentEncode(language));
  // The language goes in twice, as hl and inside pb. No callback is named here, unlike in the
  // other two addresses; GoogleStreetViewMeta::json() reads an answer with or without a wrapper.
  return settings.userContentMetaHost + "/maps/photometa/v1?authuser=0&hl=" + PercentEncode(language) + "&pb=" + pb;
}

std::string ByPositionURL(const GoogleStreetViewSettings& settings, double longitude, double latitude,
                          const std::string& language) {
  std::string pb = Substitute(settings.byPositionPb, "lat", InvariantNumber(latitude));
  pb = Substitute(pb, "lng", InvariantNumber(longitude));
  pb = Substitute(pb, "radius", std::to_string(GoogleStreetViewMetaRequest::searchRadius));
  pb = Substitute(pb, "lang", PercentEncode(language));
  return settings.apiHost + "/maps/api/js/GeoPhotoService.SingleImageSearch?pb=" + pb +
         "&callback=" + PercentEncode(settings.byPositionCallback);
}
}  // namespace

// The prefix alone decides, so an empty identifier is not user content.
bool IsUserContentID(const std::string& id) { return id.starts_with("AF1"); }

void GoogleStreetViewMetaRequest::RegisterRequest(const std::string& key, engine::World& world) {
  const GoogleStreetViewSettings& settings = GoogleStreetViewSettings::Of(world);
  // A key passed in wins over the one in the settings.
  const std::string& apiKey = key.empty() ? settings.apiKey : key;
  // This skips the registration alone: Create() goes on to ask for the metadata without it.
  if (apiKey.empty()) return engine::LogWarning("GoogleStreetView: no API key is set");
  // The handler captures nothing, so it does not matter whether the metadata request still exists
  // when this answer comes.
  StreetViewFetch(settings.apiHost + "/maps/api/js?key=" + PercentEncode(apiKey), settings.maxMetaBytes, world)
      ->OnComplete.Add([](WWWRequest& request) {
        if (request.hasErrors()) engine::LogWarning("GoogleStreetView key registration: " + request.error());
      });
}

std::shared_ptr<GoogleStreetViewMetaRequest> GoogleStreetViewMetaRequest::Create(const std::string& key,
                                                                                 const std::string& id,
                                                                                 const std::string& language,
                                                                                 engine::World& world) {
  RegisterRequest(key, world);
  const bool userContent = IsUserContentID(id);
  auto request = std::make_shared<GoogleStreetViewMetaRequest>(Private{}, world, true, userContent);
  const GoogleStreetViewSettings& settings = GoogleStreetViewSettings::Of(world);
  // Send() calls shared_from_this(), which needs an owning shared_ptr, so it runs after
  // make_shared and not in the constructor.
  request->Send(userContent ? UserContentURL(settings, id, language) : ByIdURL(settings, id, language));
  return request;
}

std::shared_ptr<GoogleStreetViewMetaRequest> GoogleStreetViewMetaRequest::Create(const std::string& key,
                                                                                 double longitude, double latitude,
                                                                                 const std::string& language,
                                                                                 engine::World& world) {
  RegisterRequest(key, world);
  // The first false is handed on to GoogleStreetViewMeta, which then takes [1] as its root instead
  // of [1][0]. A wrong flag would shift every path below it.
  auto request = std::make_shared<GoogleStreetViewMetaRequest>(Private{}, world, false, false);
  request->Send(ByPositionURL(GoogleStreetViewSettings::Of(world), longitude, latitude, language));
  return request;
}

GoogleStreetViewMetaRequest::GoogleStreetViewMetaRequest(Private, engine::World& world, bool byId, bool userContent)
    : _world(world), _requestByID(byId), _isUserContent(userContent) {}

void GoogleStreetViewMetaRequest::Send(const std::string& url) {
  _request = StreetViewFetch(url, GoogleStreetViewSettings::Of(_world).maxMetaBytes, _world);
  // The web request's completion holds this request until it is reported
  // or disposed.
  _request->OnComplete.Add([self = shared_from_this()](WWWRequest& request) { self->Complete(request); });
}

void GoogleStreetViewMetaRequest::Complete(WWWRequest& request) {
  _error = request.error();
  if (!request.hasErrors()) {
    const std::string_view text = request.text();
    // An empty search arrives as text in an otherwise successful answer, so it is looked for
    // before the text is taken as metadata. meta() then stays null, as after a network error.
    if (text.find(noImagesError) != std::string_view::npos) {
      _error = noImagesError;
    } else {
      // The text is copied because the view belongs to the web request. Nothing is parsed yet:
      // malformed JSON shows up as an exception from the first getter called on meta().
      _meta.emplace(std::string(text), _requestByID);
    }
  }
  // Raised before Dispose(), with the error and metadata already set. Dispose() leaves both in
  // place, so a caller holding this request can still read them later.
  RaiseCompletion(*this);
  Dispose();
}

void GoogleStreetViewMetaRequest::Dispose() {
  // Nothing was sent, or an earlier call has already let go, so repeated calls do nothing.
  if (!_request) return;
  // Dropping the completion lets go of this request: nothing here is
  // touched after it.
  std::shared_ptr<WWWRequest> request = std::move(_request);
  // The local pointer keeps the web request alive through both calls, even if clearing its
  // handlers frees this object.
  request->Dispose();
  request->OnComplete.Clear();
}

}  // namespace tavrel
