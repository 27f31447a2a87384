#pragma once
// Asks the street-level panorama service for the metadata of one panorama,
// by identifier or nearest to a position. Every request first sends the key
// registration (not awaited). On completion it raises OnComplete, then
// OnSuccess or OnError, once, and is disposed. The request keeps itself
// alive until then.
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/World.h"
#include "src/viewer/GoogleStreetViewCompletion.h"
#include "src/viewer/GoogleStreetViewMeta.h"
#include "src/viewer/WWWRequest.h"

namespace tavrel {

class GoogleStreetViewMetaRequest : public GoogleStreetViewCompletion<GoogleStreetViewMetaRequest>,
                                    public std::enable_shared_from_this<GoogleStreetViewMetaRequest> {
  struct Private {};

 public:
  static constexpr const char* noImagesError = "Search returned no images.";
  // Metres around a position within which the service searches.
  static constexpr int searchRadius = 750;

  // A key left empty is taken from GoogleStreetViewSettings.
  static std::shared_ptr<GoogleStreetViewMetaRequest> Create(const std::string& key, const std::string& id,
                                                             const std::string& language,
                                                             engine::World& world = engine::World::Current());
  static std::shared_ptr<GoogleStreetViewMetaRequest> Create(const std::string& key, double longitude, double latitude,
                                                             const std::string& language,
                                                             engine::World& world = engine::World::Current());

  GoogleStreetViewMetaRequest(Private, engine::World& world, bool byId, bool userContent);

  bool requestByID() const { return _requestByID; }
  bool isUserContent() const { return _isUserContent; }
  // None before completion and after a failure.
  GoogleStreetViewMeta* meta() { return _meta ? &*_meta : nullptr; }

  // Cancels the request; no event is raised afterwards.
  void Dispose();

  // Sends the key registration ("/maps/api/js?key=..."); its answer is
  // ignored, a failure is a warning. No key, no registration, a warning.
  static void RegisterRequest(const std::string& key, engine::World& world = engine::World::Current());

 private:
  void Send(const std::string& url);
  void Complete(WWWRequest& request);

  engine::World& _world;
  std::optional<GoogleStreetViewMeta> _meta;
  bool _requestByID;
  bool _isUserContent;
  std::shared_ptr<WWWRequest> _request;
};

// "AF1..." names a user-contributed panorama.
bool IsUserContentID(const std::string& id);

}  // namespace tavrel
