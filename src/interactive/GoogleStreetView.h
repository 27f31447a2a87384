#pragma once
// Shows a street-level panorama of the online service on its scene object's
// spherical renderer: loads it by identifier or by position when it starts
// (unless it names none) or when asked,
// turns north into place from the metadata, sharpens the picture zoom by
// zoom when progressive, and places direction arrows that load the
// neighbouring panorama when clicked.
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/events/Signal.h"
#include "src/viewer/GoogleStreetViewRequest.h"
#include "src/viewer/Plugin.h"

namespace tavrel::elements {
class InteractiveElement;
}

namespace tavrel::plugins {

class GoogleStreetView : public Plugin {
 public:
  enum class LoadType { id = 0, location = 1 };

  // Empty: the key of GoogleStreetViewSettings (command line, environment).
  std::string apiKey;
  bool directions = true;
  engine::Ref<engine::GameObject> directionPrefab;
  LoadType loadType = LoadType::id;
  double locationLat = 0;
  double locationLng = 0;
  // The panorama to load by identifier; afterwards the one shown.
  std::string panoID;
  bool progressive = true;
  int zoom = 3;
  int currentZoom = 0;
  std::shared_ptr<GoogleStreetViewRequest> currentRequest;

  std::shared_ptr<GoogleStreetViewRequest> Download();
  // Loads the panorama the fields name now, in place of any load under way
  // (Start does it for a plug-in that names one when it starts).
  void Load();
  // A load (Load's, or a clicked neighbour's) that changed the picture, and
  // one that failed, with the request's error text: the panorama shown stays.
  engine::Signal<> OnLoaded;
  engine::Signal<const std::string&> OnLoadFailed;
  static std::shared_ptr<GoogleStreetViewRequest> DownloadByID(const std::string& key, const std::string& id, int zoom,
                                                               engine::World& world = engine::World::Current());
  static std::shared_ptr<GoogleStreetViewRequest> DownloadByLocation(const std::string& key, double longitude,
                                                                     double latitude, int zoom,
                                                                     engine::World& world = engine::World::Current());

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  // The handling of a finished request, for whichever of its events.
  void Listen(engine::Signal<GoogleStreetViewRequest&>& event);
  void OnRequestFinished(GoogleStreetViewRequest& request);
  void ShowTexture(engine::Texture2D* texture);
  void SetDirections(GoogleStreetViewMeta& meta);
  void LoadNextPanorama(elements::InteractiveElement* direction);
  void Sharpen();

  // The picture this plug-in last gave the renderer, destroyed when replaced.
  engine::Ref<engine::Texture2D> _shownTexture;
};

}  // namespace tavrel::plugins
