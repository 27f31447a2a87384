#pragma once
// Downloads one street-level panorama: its metadata first (unless asked
// without), then the picture as a grid of 512-pixel tiles, pasted into one
// grid texture as they arrive, and finally cut down to the 2:1 picture that
// the service leaves in the grid's top-left (the rest of the grid is black or
// grey). A failed tile leaves its square black; the request fails only when
// no tile arrived. It raises OnComplete, then OnSuccess or OnError, once,
// and is disposed after them: listeners take texture() while they run. The
// request keeps itself alive until then.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/scene/World.h"
#include "src/viewer/GoogleStreetViewCompletion.h"
#include "src/viewer/GoogleStreetViewMeta.h"
#include "src/viewer/GoogleStreetViewMetaRequest.h"
#include "src/viewer/WWWRequest.h"

namespace tavrel {

class GoogleStreetViewRequest : public GoogleStreetViewCompletion<GoogleStreetViewRequest>,
                                public std::enable_shared_from_this<GoogleStreetViewRequest> {
  struct Private {};

 public:
  static constexpr int tileSize = 512;
  static constexpr const char* noTilesError = "Can not download any part of the texture.";

  // A key left empty is taken from GoogleStreetViewSettings.
  static std::shared_ptr<GoogleStreetViewRequest> Create(const std::string& key, const std::string& id, int zoom,
                                                         bool downloadMeta, const std::string& language,
                                                         engine::World& world = engine::World::Current());
  static std::shared_ptr<GoogleStreetViewRequest> Create(const std::string& key, double longitude, double latitude,
                                                         int zoom, const std::string& language,
                                                         engine::World& world = engine::World::Current());

  GoogleStreetViewRequest(Private, engine::World& world, int zoom);

  // Black (0, 0, 0) or grey (205, 205, 205), whatever the alpha.
  static bool IsEmptyColor(std::uint8_t r, std::uint8_t g, std::uint8_t b);

  bool isUserContent() const { return _isUserContent; }
  // None when asked without metadata.
  GoogleStreetViewMeta* meta() { return _meta ? &*_meta : nullptr; }
  float northPan() const { return _northPan; }
  const std::string& panoID() const { return _panoID; }
  // The picture, owned by the World; forgotten (not destroyed) by Dispose.
  engine::Texture2D* texture() const { return _texture.get(); }
  // The grid's pixels while tiles arrive (512 * maxX by 512 * maxY, RGB);
  // none before the tiles are asked for and once cropped or disposed.
  const engine::Image* tempTexture() const { return _tempTexture ? &*_tempTexture : nullptr; }

  int countSuccess = 0;
  int maxX = 1;
  int maxY = 1;
  int zoom = 0;
  // Tiles still pending, indexed x + y * maxX; none once a tile completed.
  std::vector<std::shared_ptr<WWWRequest>> requests;

  // Cancels whatever is pending and frees the grid. No event is raised
  // afterwards.
  void Dispose();

 private:
  void StartMeta(std::shared_ptr<GoogleStreetViewMetaRequest> request);
  void MetaComplete(GoogleStreetViewMetaRequest& request);
  void DownloadTiles(const std::string& id);
  std::string TileURL(const std::string& id, int x, int y) const;
  void Paste(WWWRequest& request, int x, int y);
  void PasteTile(engine::Texture2D& tile, int x, int y);
  void FinishWhenAllArrived();
  void Crop();
  void Finish();

  engine::World& _world;
  bool _isUserContent = false;
  std::optional<GoogleStreetViewMeta> _meta;
  float _northPan = 0;
  std::string _panoID;
  std::shared_ptr<GoogleStreetViewMetaRequest> _metaRequest;
  std::optional<engine::Image> _tempTexture;
  engine::Ref<engine::Texture2D> _texture;
};

}  // namespace tavrel
