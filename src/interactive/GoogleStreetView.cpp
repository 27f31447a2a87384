/*
 * Requests street-level panoramas and shows what comes back. Load starts a request, and
 * OnRequestFinished shows its picture, sets north and rebuilds the arrows if there is metadata,
 * then calls Sharpen until the wanted zoom is reached. A clicked arrow goes through
 * LoadNextPanorama and joins the same path on success. These steps share currentRequest,
 * currentZoom, the zoom step last asked for, and _shownTexture, the picture to destroy when
 * another replaces it.
 */
#include "src/interactive/GoogleStreetView.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "src/interactive/DirectionManager.h"
#include "src/viewer/Pano.h"
#include "src/viewer/SphericalPanoRenderer.h"

namespace tavrel::plugins {

namespace {
constexpr const char* kLanguage = "en";
}  // namespace

std::shared_ptr<GoogleStreetViewRequest> GoogleStreetView::DownloadByID(const std::string& key, const std::string& id,
                                                                        int zoom, engine::World& world) {
  return GoogleStreetViewRequest::Create(key, id, zoom, true, kLanguage, world);
}

// Longitude comes before latitude here; both are doubles, so swapped arguments would still
// compile.
std::shared_ptr<GoogleStreetViewRequest> GoogleStreetView::DownloadByLocation(const std::string& key, double longitude,
                                                                              double latitude, int zoom,
                                                                              engine::World& world) {
  return GoogleStreetViewRequest::Create(key, longitude, latitude, zoom, kLanguage, world);
}

std::shared_ptr<GoogleStreetViewRequest> GoogleStreetView::Download() {
  // With zoom 3, a progressive load asks for zoom 0 here and Sharpen then asks for 1, 2 and 3;
  // otherwise 3 is asked for at once.
  currentZoom = progressive ? 0 : zoom;
  currentRequest = loadType == LoadType::location
                       ? DownloadByLocation(apiKey, locationLng, locationLat, currentZoom, world())
                       : DownloadByID(apiKey, panoID, currentZoom, world());
  return currentRequest;
}

void GoogleStreetView::Start() {
  Plugin::Start();
  // A scene may keep the plug-in ready for panoramas it is given later, and
  // may have asked for one already.
  if (currentRequest || (loadType == LoadType::id && panoID.empty())) return;
  Load();
}

void GoogleStreetView::Load() {
  if (!pano()) return;
  // Has to happen before Download overwrites the pointer, after which the old request could not be
  // disposed from here.
  if (currentRequest) currentRequest->Dispose();
  Listen(Download()->OnComplete);
}

void GoogleStreetView::OnDestroy() {
  if (currentRequest) currentRequest->Dispose();
  currentRequest = nullptr;
}

void GoogleStreetView::Listen(engine::Signal<GoogleStreetViewRequest&>& event) {
  // The handler may run after the plug-in is gone, so it tests a Ref instead of using this, and
  // captures the world separately to be able to destroy the picture even then.
  event.Add([self = engine::Ref<GoogleStreetView>(this), &scene = world()](GoogleStreetViewRequest& request) {
    if (self) return self->OnRequestFinished(request);
    // A neighbour's load outlives a destroyed plug-in: its picture is nobody's.
    if (request.texture()) scene.Destroy(*request.texture());
  });
}

void GoogleStreetView::OnRequestFinished(GoogleStreetViewRequest& request) {
  // Returning from this branch also ends the sharpening. With progressive on and zoom 3, a failure
  // at zoom 0 invokes OnLoadFailed, while one at zoom 2 is only logged.
  if (request.hasErrors()) {
    // The picture shown stays; a black one of a request that got no tile
    // is not kept.
    if (request.texture()) world().Destroy(*request.texture());
    engine::LogWarning(request.error());
    // A sharper picture that did not come changes nothing for the visitor.
    if (currentZoom == (progressive ? 0 : zoom)) OnLoadFailed.Invoke(request.error());
    return;
  }
  // Taken from the result because a load by location need not have an identifier, and Sharpen asks
  // for the next picture by panoID.
  panoID = request.panoID();
  ShowTexture(request.texture());
  // A result without metadata replaces the picture without announcing a new panorama.
  if (request.meta()) OnLoaded.Invoke();
  // Without a spherical renderer ShowTexture has already destroyed the picture, so north, arrows
  // and sharper pictures are skipped.
  if (!GetComponent<renderers::SphericalPanoRenderer>()) return;
  if (GoogleStreetViewMeta* meta = request.meta(); meta && pano()) {
    // Read before north changes and set again afterwards, so the pan value is the same on both
    // sides of the change.
    const float compassPan = pano()->pan();
    pano()->SetNorthPan(request.northPan());
    pano()->SetPan(compassPan);
    SetDirections(*meta);
  }
  if (progressive && currentZoom < zoom) Sharpen();
}

void GoogleStreetView::ShowTexture(engine::Texture2D* texture) {
  auto* renderer = GetComponent<renderers::SphericalPanoRenderer>();
  if (!renderer) {
    // Nobody takes it: it would stay in memory until the app ends.
    if (texture) world().Destroy(*texture);
    return;
  }
  // The old picture is destroyed only after the renderer has been given the new one. The
  // comparison below spares a texture that is handed in again.
  engine::Texture2D* replaced = _shownTexture.get();
  renderer->SetTexture(texture);
  _shownTexture = texture;
  if (replaced && replaced != texture) world().Destroy(*replaced);
}

void GoogleStreetView::Sharpen() {
  ++currentZoom;
  currentRequest = GoogleStreetViewRequest::Create(apiKey, panoID, currentZoom, false, kLanguage, world());
  Listen(currentRequest->OnComplete);
}

void GoogleStreetView::SetDirections(GoogleStreetViewMeta& meta) {
  if (!directions) return;
  world().Guarded("GoogleStreetView.SetDirections", [&] {
    auto* manager = GetComponent<directions::DirectionManager>();
    if (!manager) manager = &gameObject().AddComponent<directions::DirectionManager>();
    // The arrows of the panorama just left go first, since the new metadata brings its own
    // neighbours.
    manager->Clear();
    engine::Ref<GoogleStreetView> self(this);
    for (const GoogleStreetViewDirection& neighbour : meta.nearestDirections()) {
      // Titled before it is listed, since the title names its instance.
      auto made = std::make_shared<directions::Direction>(neighbour.pan, directionPrefab.get(), manager);
      if (neighbour.title) made->SetTitle(*neighbour.title);
      manager->Add(made);
      directions::Direction& direction = *made;
      // LoadNextPanorama reads the identifier back from the clicked arrow under this same key.
      direction.Set("id", neighbour.id);
      direction.OnClick.AddListener([self](elements::InteractiveElement* clicked) {
        if (self) self->LoadNextPanorama(clicked);
      });
    }
  });
}

void GoogleStreetView::LoadNextPanorama(elements::InteractiveElement* direction) {
  if (currentRequest) currentRequest->Dispose();
  currentRequest = nullptr;
  // Sharpening may have raised this as far as zoom, so it starts over for the new panorama.
  currentZoom = progressive ? 0 : zoom;
  std::string id;
  if (direction) {
    const std::any value = (*direction)["id"];
    // The pointer form of any_cast gives null instead of throwing when the value is missing or not
    // a std::string, and id then stays empty.
    if (const auto* text = std::any_cast<std::string>(&value)) id = *text;
  }
  // Kept out of currentRequest, so neither Load nor OnDestroy disposes it, and both handlers must
  // cope with a plug-in that no longer exists.
  auto request = DownloadByID(apiKey, id, currentZoom, world());
  Listen(request->OnSuccess);
  // Only a success changes the view; a failure is said in the log.
  request->OnError.Add([self = engine::Ref<GoogleStreetView>(this)](GoogleStreetViewRequest& failed) {
    engine::LogWarning(failed.error());
    if (self) self->OnLoadFailed.Invoke(failed.error());
  });
}

}  // namespace tavrel::plugins

using tavrel::plugins::GoogleStreetView;
REFLECT_ENUM(GoogleStreetView::LoadType, id, location);
REFLECT_CLASS(GoogleStreetView, tavrel::Plugin)
    .field("apiKey", &GoogleStreetView::apiKey)
    .field("directions", &GoogleStreetView::directions)
    .field("directionPrefab", &GoogleStreetView::directionPrefab)
    .field("loadType", &GoogleStreetView::loadType)
    .field("locationLat", &GoogleStreetView::locationLat)
    .field("locationLng", &GoogleStreetView::locationLng)
    .field("panoID", &GoogleStreetView::panoID)
    .field("progressive", &GoogleStreetView::progressive)
    .field("zoom", &GoogleStreetView::zoom)
    .field("currentZoom", &GoogleStreetView::currentZoom);
