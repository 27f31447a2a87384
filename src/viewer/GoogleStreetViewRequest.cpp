/*
 * Turns a panorama identifier or a position into one finished texture. Create() either waits for
 * the metadata, from which MetaComplete() takes the identifier, or goes straight to
 * DownloadTiles(), which starts one fetch per grid square. Each answer goes through Paste(), which
 * empties its slot in requests and copies its pixels into _tempTexture. Once no slot is filled,
 * the grid is cropped, the completion raised and everything disposed. Tile handlers hold this
 * object, so they have to be dropped, as Paste() and Dispose() do, before it can be freed.
 */
#include "src/viewer/GoogleStreetViewRequest.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "engine/core/Log.h"
#include "src/viewer/GoogleStreetViewSettings.h"

namespace tavrel {

namespace {
// Columns probed for picture, as the service leaves the grid's empty part.
constexpr int kProbeColumns[] = {0, 100, 500};

bool EmptyAt(const engine::Image& image, int x, int y) {
  // Reads three bytes, so the image needs at least three channels, and the caller keeps x and y
  // inside it.
  const std::uint8_t* pixel = image.Row(y) + static_cast<std::size_t>(x) * image.channels;
  return GoogleStreetViewRequest::IsEmptyColor(pixel[0], pixel[1], pixel[2]);
}

void CopyRows(const engine::Image& from, int fromX, int fromY, engine::Image& to, int toX, int toY, int width,
              int height) {
  for (int row = 0; row < height; ++row) {
    const std::uint8_t* source = from.Row(fromY + row) + static_cast<std::size_t>(fromX) * from.channels;
    std::uint8_t* target = to.Row(toY + row) + static_cast<std::size_t>(toX) * to.channels;
    // Equal layouts allow a whole row to be copied at once.
    if (from.channels == to.channels) {
      std::memcpy(target, source, static_cast<std::size_t>(width) * to.channels);
      continue;
    }
    // Otherwise the first three bytes of each pixel are taken and the rest dropped. From four
    // channels to three, column 2 is read at byte 8 and written at byte 6.
    for (int column = 0; column < width; ++column)
      std::memcpy(target + column * to.channels, source + column * from.channels, 3);
  }
}
}  // namespace

bool GoogleStreetViewRequest::IsEmptyColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  // The match is exact: (1, 0, 0) already counts as picture.
  return (r == 0 && g == 0 && b == 0) || (r == 205 && g == 205 && b == 205);
}

std::shared_ptr<GoogleStreetViewRequest> GoogleStreetViewRequest::Create(const std::string& key, const std::string& id,
                                                                         int zoom, bool downloadMeta,
                                                                         const std::string& language,
                                                                         engine::World& world) {
  auto request = std::make_shared<GoogleStreetViewRequest>(Private{}, world, zoom);
  request->_panoID = id;
  // Without metadata the key is not used, the given identifier is taken as it stands and
  // northPan() stays 0.
  if (downloadMeta) {
    request->StartMeta(GoogleStreetViewMetaRequest::Create(key, id, language, world));
  } else {
    request->DownloadTiles(id);
  }
  return request;
}

std::shared_ptr<GoogleStreetViewRequest> GoogleStreetViewRequest::Create(const std::string& key, double longitude,
                                                                         double latitude, int zoom,
                                                                         const std::string& language,
                                                                         engine::World& world) {
  auto request = std::make_shared<GoogleStreetViewRequest>(Private{}, world, zoom);
  request->StartMeta(GoogleStreetViewMetaRequest::Create(key, longitude, latitude, language, world));
  return request;
}

GoogleStreetViewRequest::GoogleStreetViewRequest(Private, engine::World& world, int zoomLevel) : _world(world) {
  // The service has no grid beyond zoom 5; a larger one would only cost memory.
  zoom = std::clamp(zoomLevel, 0, 5);
  // Zoom 3 gives 8 columns by 4 rows. Zoom 0 needs its own case, because halving one column would
  // give no rows. Memory grows fourfold per level from zoom 1 on: at zoom 5 the grid is 16384 by
  // 8192 pixels, about 403 million bytes.
  maxX = 1 << zoom;
  maxY = zoom == 0 ? 1 : maxX / 2;
}

void GoogleStreetViewRequest::StartMeta(std::shared_ptr<GoogleStreetViewMetaRequest> request) {
  // Kept in a member so that Dispose() can cancel it. With the handler below it forms an ownership
  // cycle, which MetaComplete() or Dispose() opens.
  _metaRequest = std::move(request);
  _metaRequest->OnComplete.Add(
      [self = shared_from_this()](GoogleStreetViewMetaRequest& done) { self->MetaComplete(done); });
}

void GoogleStreetViewRequest::MetaComplete(GoogleStreetViewMetaRequest& request) {
  // Let go of the metadata request (whose event holds this one).
  std::shared_ptr<GoogleStreetViewMetaRequest> done = std::move(_metaRequest);
  if (request.hasErrors()) {
    _error = request.error();
    return Finish();
  }
  try {
    // A copy, since the metadata request is let go when this method ends. Its id() is the first
    // getter called and so parses the JSON, which is why it sits inside the try.
    _meta = *request.meta();
    const std::string& id = _meta->id();
    if (id.empty()) throw std::runtime_error("The panorama metadata names no panorama");
    _panoID = id;
    _northPan = _meta->northPan();
    DownloadTiles(_panoID);
  } catch (const std::exception& error) {
    // No tiles then; the request ends with the reason, so nobody waits for it.
    engine::LogException(error, "GoogleStreetViewRequest");
    // This also covers a fetch that throws partway through the grid: Dispose(), called by
    // Finish(), cancels the tiles already started.
    _error = error.what();
    Finish();
  }
}

std::string GoogleStreetViewRequest::TileURL(const std::string& id, int x, int y) const {
  const GoogleStreetViewSettings& settings = GoogleStreetViewSettings::Of(_world);
  const std::string column = std::to_string(x);
  const std::string row = std::to_string(y);
  const std::string level = std::to_string(zoom);
  // Depends on DownloadTiles() having set _isUserContent before it asks for an address. Column 1,
  // row 0 at zoom 2 ends in "=x1-y0-z2".
  if (_isUserContent)
    return settings.userContentTileHost + "/p/" + PercentEncode(id) + "=x" + column + "-y" + row + "-z" + level;
  return settings.tileHost + "/cbk?cb_client=apiv3&authuser=0&hl=en&panoid=" + PercentEncode(id) +
         "&output=tile&x=" + column + "&y=" + row + "&zoom=" + level + "&nbt&fover=2";
}

void GoogleStreetViewRequest::DownloadTiles(const std::string& id) {
  requests.clear();
  _tempTexture.emplace(tileSize * maxX, tileSize * maxY, 3);
  _isUserContent = IsUserContentID(id);
  const std::size_t maxBytes = GoogleStreetViewSettings::Of(_world).maxTileBytes;
  // Rows outside, columns inside: this push order gives each tile the index x + y * maxX that
  // Paste() uses. With 4 columns, tile (1, 2) lands in slot 9.
  for (int y = 0; y < maxY; ++y) {
    for (int x = 0; x < maxX; ++x) {
      requests.push_back(StreetViewFetch(TileURL(id, x, y), maxBytes, _world));
      requests.back()->OnComplete.Add(
          [self = shared_from_this(), x, y](WWWRequest& tile) { self->Paste(tile, x, y); });
    }
  }
}

void GoogleStreetViewRequest::Paste(WWWRequest& request, int x, int y) {
  // Keep the web request alive while it is read, and drop its completion,
  // which holds this request.
  std::shared_ptr<WWWRequest> tile = std::move(requests[static_cast<std::size_t>(x + y * maxX)]);
  // A failed tile is logged and no more. Its slot is already empty, so it does not hold up the
  // others.
  if (request.hasErrors()) {
    engine::LogWarning("GoogleStreetView tile: " + request.error());
  } else {
    try {
      // The cast gives null for a missing texture as well as for one of another type.
      auto* texture = dynamic_cast<engine::Texture2D*>(request.texture());
      if (!texture) throw std::runtime_error("tile " + std::to_string(x) + ", " + std::to_string(y) + " is no picture");
      PasteTile(*texture, x, y);
      // The pixels are in the grid now, so the tile's texture is destroyed at once instead of
      // piling up beside it.
      _world.DestroyImmediate(*texture);
      ++countSuccess;
    } catch (const std::exception& error) {
      engine::LogWarning(std::string("GoogleStreetView tile: ") + error.what());
    }
  }
  if (tile) tile->OnComplete.Clear();
  // Called after failures too; otherwise a failed last tile would leave the request unfinished.
  FinishWhenAllArrived();
}

void GoogleStreetViewRequest::PasteTile(engine::Texture2D& tile, int x, int y) {
  const engine::Image& pixels = tile.image();
  // Lower-left corner of the square, counted from the grid's bottom: row 0
  // of the grid is its top. A tile of another size is clipped to its square.
  const int width = std::min(pixels.width, tileSize);
  const int height = std::min(pixels.height, tileSize);
  // With two rows of tiles, row 0 is pasted from pixel row 512 up and row 1 from pixel row 0. A
  // smaller tile fills the lower-left part of its square.
  CopyRows(pixels, 0, 0, *_tempTexture, tileSize * x, tileSize * (maxY - 1 - y), width, height);
}

void GoogleStreetViewRequest::FinishWhenAllArrived() {
  if (std::any_of(requests.begin(), requests.end(), [](const auto& request) { return request != nullptr; })) return;
  // The crop runs even without a tile, so texture() is set while the error is being raised.
  if (countSuccess == 0) _error = noTilesError;
  Crop();
  Finish();
}

void GoogleStreetViewRequest::Crop() {
  if (!_tempTexture) return;
  const engine::Image& grid = *_tempTexture;
  const int gridHeight = tileSize * maxY;
  // Binary search for the picture's lower edge, with rows counted from the bottom. In a grid 512
  // high with the picture from row 96 up, rows 256 and 128 show picture, 64 is empty and 96 shows
  // picture, giving height 416; rows 80, 88 and 92 are empty and change nothing. If every probe is
  // empty, height stays that of the whole grid.
  int row = gridHeight / 2;
  int step = gridHeight / 4;
  int height = gridHeight;
  for (;;) {
    // One coloured column is enough to count as picture, since a real picture may be black at a
    // single point. The largest column, 500, still fits the narrowest grid of 512.
    const bool empty = std::all_of(std::begin(kProbeColumns), std::end(kProbeColumns),
                                   [&](int column) { return EmptyAt(grid, column, row); });
    if (empty) {
      row += step;
    } else {
      height = gridHeight - row;
      row -= step;
    }
    // Steps are halved from a power of two and end at 2. The last row probed is a multiple of 4,
    // so the height found can be up to 3 rows short of the edge.
    if (step == 2 || step == 3) break;
    step /= 2;
  }
  // A 2:1 block wider than the grid (a single tile showing more than its
  // top half) would read past its edge.
  height = std::min(height, grid.width / 2);
  // The limit above is 256 rows at zoom 0 and the full grid height at other zooms. A height of 416
  // gives a picture of 832 by 416, taken from the grid's left edge and top rows.
  engine::Image picture(2 * height, height, 3);
  CopyRows(grid, 0, gridHeight - height, picture, 0, 0, 2 * height, height);
  _texture = &_world.Own(std::make_unique<engine::Texture2D>(std::move(picture)));
  _texture->Apply();
  // The large grid is released before listeners run, so tempTexture() is already none for them.
  _tempTexture.reset();
}

void GoogleStreetViewRequest::Finish() {
  // Dispose() drops handlers that may be the last owners of this object, so this pointer holds it
  // until the method returns.
  std::shared_ptr<GoogleStreetViewRequest> keep = shared_from_this();
  // Has to come before Dispose(), which clears the texture that listeners take.
  RaiseCompletion(*this);
  Dispose();
}

void GoogleStreetViewRequest::Dispose() {
  for (auto& request : requests) {
    // Empty slots belong to tiles that have already arrived.
    if (!request) continue;
    request->Dispose();
    request->OnComplete.Clear();
  }
  requests.clear();
  // Moved out of the member first, so a repeated call finds nothing to cancel.
  if (std::shared_ptr<GoogleStreetViewMetaRequest> pending = std::move(_metaRequest)) {
    pending->OnComplete.Clear();
    pending->Dispose();
  }
  _tempTexture.reset();
  _texture = nullptr;
}

}  // namespace tavrel
