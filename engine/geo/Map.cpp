/*
 * Keeps one view, a centre, a zoom and a viewport, and converts between projected units, where the
 * whole world is 1 wide, and screen pixels. _centreUnit mirrors _centre, so view changes go
 * through SetCentre and SetZoom, which also end a fit to the markers. Pointer, wheel and pinch
 * input share one scheme: remember the projected place under the pointer, then have PlaceUnder
 * move the centre until that place is under it again. Removed elements pass through Retire, which
 * delays their destruction while a click is being delivered.
 */
#include "engine/geo/Map.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/geo/MarkerManager.h"
#include "engine/geo/WebMercator.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"

namespace engine::geo {

namespace {

// VisibleTiles computes 1 << zoom in an int, and this bound keeps that shift in range.
constexpr double kHighestZoom = 24;

// A difference of projected x brought into [-0.5, 0.5): the shorter way round.
double WrapUnitDelta(double dx) { return dx - std::floor(dx + 0.5); }

// Floors where an integer cast would truncate: -10 pixels over tiles of 256 is column -1, not 0.
int FloorDiv(double value, double size) { return static_cast<int>(std::floor(value / size)); }

}  // namespace

void Map::SetCentre(const GeoPosition& centre) {
  _fittedToMarkers = false;
  _centre = {WebMercator::WrapLongitude(centre.longitude),
             std::clamp(centre.latitude, -WebMercator::kMaxLatitude, WebMercator::kMaxLatitude)};
  _centreUnit = WebMercator::Project(_centre);
}

void Map::SetZoom(double zoom) {
  _fittedToMarkers = false;
  _zoom = std::clamp(zoom, _minZoom, _maxZoom);
}

void Map::SetCentreAndZoom(const GeoPosition& centre, double zoom) {
  SetCentre(centre);
  SetZoom(zoom);
}

// The test is a negated conjunction, so a NaN bound fails it and throws too.
void Map::SetZoomRange(double minZoom, double maxZoom) {
  if (!(minZoom >= 0 && minZoom <= maxZoom && maxZoom <= kHighestZoom))
    throw std::invalid_argument("Map : the zoom range must lie within 0 to 24 with its minimum first (got " +
                                std::to_string(minZoom) + " to " + std::to_string(maxZoom) + ")");
  _minZoom = minZoom;
  _maxZoom = maxZoom;
  // Brings the present zoom inside the new range; going through SetZoom, it also ends a fit to the
  // markers.
  SetZoom(_zoom);
}

double Map::WorldSize() const { return WebMercator::WorldSize(_zoom); }

Vector2 Map::ScreenPoint(const GeoPosition& position) const {
  return ScreenPointOfProjected(WebMercator::Project(position));
}

Vector2 Map::ScreenPointOfProjected(const glm::dvec2& unit) const {
  glm::dvec2 delta = unit - _centreUnit;
  // With the centre at x 0.99 and a point at 0.01, the delta of -0.98 becomes 0.02, just east of
  // the centre instead of nearly a world to the west.
  delta.x = WrapUnitDelta(delta.x);
  const Vector2 centre = _viewport.center();
  const double size = WorldSize();
  // Projected y grows southwards, screen y upwards.
  return {static_cast<float>(centre.x + delta.x * size), static_cast<float>(centre.y - delta.y * size)};
}

// Inverse of ScreenPointOfProjected, but neither wrapped nor clamped: x may leave 0 to 1 past the
// antimeridian and y past the poles, which the callers sort out.
glm::dvec2 Map::UnitAt(const Vector2& screen) const {
  const Vector2 centre = _viewport.center();
  const double size = WorldSize();
  return _centreUnit + glm::dvec2((screen.x - centre.x) / size, -(screen.y - centre.y) / size);
}

GeoPosition Map::PositionAt(const Vector2& screen) const {
  glm::dvec2 unit = UnitAt(screen);
  unit.y = std::clamp(unit.y, 0.0, 1.0);
  GeoPosition position = WebMercator::Unproject(unit);
  position.longitude = WebMercator::WrapLongitude(position.longitude);
  return position;
}

// The offset from centre to screen point depends on zoom and viewport, so a new zoom must be set
// before this call. Near the poles the clamp wins and the anchor may slip from under the pointer.
void Map::PlaceUnder(const glm::dvec2& anchor, const Vector2& screen) {
  const glm::dvec2 offset = UnitAt(screen) - _centreUnit;
  glm::dvec2 centre = anchor - offset;
  centre.y = std::clamp(centre.y, 0.0, 1.0);
  SetCentre(WebMercator::Unproject(centre));
}

std::optional<MapFit> Map::Fit(std::span<const Vector2> positions) const {
  if (positions.empty()) return std::nullopt;
  glm::dvec2 low(INFINITY), high(-INFINITY);
  for (const Vector2& position : positions) {
    const glm::dvec2 unit = WebMercator::Project(GeoPosition::FromVector(position));
    low = glm::min(low, unit);
    high = glm::max(high, unit);
  }
  const glm::dvec2 extent = high - low;
  // Tries whole zooms downwards and stops at the first that fits; the lowest is returned even if
  // it does not. For an extent 0.25 wide and a viewport of 1280 pixels, a world of 8192 needs 2048
  // and is passed over, while one of 4096 needs 1024 and fits across.
  int zoom = static_cast<int>(std::floor(_maxZoom));
  const int lowest = static_cast<int>(std::ceil(_minZoom));
  for (; zoom > lowest; --zoom) {
    const double size = WebMercator::WorldSize(zoom);
    if (extent.x * size <= _viewport.width && extent.y * size <= _viewport.height) break;
  }
  return MapFit{WebMercator::Unproject((low + high) / 2.0), zoom};
}

// An axis without extent sets no limit. When both have none the result is infinite, which the
// caller must handle.
double Map::ZoomFilling(const glm::dvec2& extent, double width, double height) {
  const double across = std::min(extent.x > 0 ? width / extent.x : INFINITY, extent.y > 0 ? height / extent.y : INFINITY);
  return std::log2(across / WebMercator::kTileSize);
}

void Map::FitToMarkers() {
  const auto* manager = GetComponent<MarkerManager>();
  if (!manager || manager->markers().empty()) return;
  glm::dvec2 low(INFINITY), high(-INFINITY);
  for (const auto& marker : manager->markers()) {
    const glm::dvec2 unit = WebMercator::Project(GeoPosition::FromVector(marker->position()));
    low = glm::min(low, unit);
    high = glm::max(high, unit);
  }
  // The cap leaves at least half of each side for the markers: a viewport 100 pixels high gets a
  // margin of at most 25.
  const double margin = std::min<double>(fitMargin * Screen::Of(world()).devicePixelRatio(),
                                         std::min(_viewport.width, _viewport.height) / 4.0);
  const double filling = ZoomFilling(high - low, _viewport.width - 2 * margin, _viewport.height - 2 * margin);
  // A single marker, or several at one place, has no extent to fill the view with.
  const double zoom = std::isfinite(filling) ? filling : _zoom;
  SetCentreAndZoom(WebMercator::Unproject((low + high) / 2.0), zoom);
  // Must come last, since SetCentreAndZoom clears the flag.
  _fittedToMarkers = true;
}

void Map::FollowViewport(const ScreenRect& viewport) {
  if (viewport == _viewport) return;
  _viewport = viewport;
  if (_fittedToMarkers) FitToMarkers();
}

std::vector<VisibleTile> Map::VisibleTiles() const {
  // At zoom 3.4 the tiles of level 3 are drawn about 1.32 times their size; at 3.6 those of level
  // 4 at about 0.76.
  const int tileZoom = static_cast<int>(std::lround(_zoom));
  const int count = 1 << tileZoom;
  const double tileSize = WebMercator::kTileSize * std::exp2(_zoom - tileZoom);
  const glm::dvec2 centre = _centreUnit * WorldSize();
  const double left = centre.x - _viewport.width / 2.0;
  const double top = centre.y - _viewport.height / 2.0;
  // Columns may run below 0 or past the last one, as the world repeats sideways; rows are cut at
  // the poles.
  const int firstColumn = FloorDiv(left, tileSize);
  const int lastColumn = FloorDiv(left + _viewport.width, tileSize);
  const int firstRow = std::max(0, FloorDiv(top, tileSize));
  const int lastRow = std::min(count - 1, FloorDiv(top + _viewport.height, tileSize));
  std::vector<VisibleTile> tiles;
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = firstColumn; column <= lastColumn; ++column) {
      const double screenLeft = column * tileSize - left;
      const double screenTop = row * tileSize - top;
      if (screenLeft >= _viewport.width || screenTop >= _viewport.height) continue;  // only touches the edge
      // The remainder of a negative column is negative in C++, hence the added count: with 8
      // columns, -1 gives 7.
      const int x = ((column % count) + count) % count;
      tiles.push_back({{tileZoom, x, row},
                       {static_cast<float>(_viewport.x + screenLeft),
                        static_cast<float>(_viewport.y + _viewport.height - screenTop - tileSize),
                        static_cast<float>(tileSize), static_cast<float>(tileSize)}});
    }
  }
  return tiles;
}

void Map::RemoveDrawingElement(const DrawingElement& element) {
  auto at = std::find_if(_drawingElements.begin(), _drawingElements.end(),
                         [&](const auto& listed) { return listed.get() == &element; });
  if (at == _drawingElements.end()) return;
  std::unique_ptr<DrawingElement> removed = std::move(*at);
  _drawingElements.erase(at);
  ++_drawingListRevision;
  Retire(std::move(removed));
}

void Map::RemoveAllDrawingElements() {
  auto removed = std::move(_drawingElements);
  _drawingElements.clear();
  ++_drawingListRevision;
  for (auto& element : removed) Retire(std::move(element));
}

// Outside a click the element is destroyed when the parameter goes out of scope.
void Map::Retire(std::unique_ptr<MapElement> element) {
  if (_clickDepth > 0) _retiredDuringClick.push_back(std::move(element));
}

MapElement* Map::ElementAt(const Vector2& screen) const {
  if (!_viewport.Contains(screen)) return nullptr;
  if (const auto* markers = GetComponent<MarkerManager>())
    if (Marker* marker = markers->MarkerAt(*this, screen)) return marker;
  for (auto it = _drawingElements.rbegin(); it != _drawingElements.rend(); ++it)
    if ((*it)->HitTest(*this, screen)) return it->get();
  return nullptr;
}

void Map::Click(const Vector2& screen) {
  MapElement* element = ElementAt(screen);
  if (!element) return;
  ++_clickDepth;
  world().Guarded("Map.OnClick on \"" + gameObject().name() + "\"", [&] { element->OnClick.Invoke(*element); });
  // A handler may cause another click, so only the outermost one frees the retired elements.
  if (--_clickDepth == 0) _retiredDuringClick.clear();
}

void Map::OnPointerDown(const Vector2& screen) {
  if (_pinch || !_viewport.Contains(screen)) return;
  _press = Press{screen, UnitAt(screen)};
}

void Map::OnPointerMove(const Vector2& screen) {
  if (!_press) return;
  const float tolerance = clickTolerance * Screen::Of(world()).devicePixelRatio();
  // Once set, dragging stays set, so coming back to the start does not turn a drag into a tap.
  if (!_press->dragging && glm::distance(screen, _press->start) > tolerance) _press->dragging = true;
  if (_press->dragging) PlaceUnder(_press->anchor, screen);
}

void Map::OnPointerUp(const Vector2& screen) {
  if (!_press) return;
  // Counts the last stretch of travel before deciding between tap and drag. The press is then
  // cleared before the click handlers run.
  OnPointerMove(screen);
  const bool tap = !_press->dragging;
  _press.reset();
  if (tap) Click(screen);
}

void Map::OnWheel(float delta, const Vector2& screen) {
  if (!_viewport.Contains(screen)) return;
  // Taken before the zoom changes, because afterwards the same pixel shows another place.
  const glm::dvec2 anchor = UnitAt(screen);
  SetZoom(_zoom + delta * wheelZoomStep);
  PlaceUnder(anchor, screen);
}

void Map::OnPinch(const Vector2& first, const Vector2& second) {
  const Vector2 middle = (first + second) / 2.0f;
  const double distance = glm::distance(first, second);
  if (!_pinch) {
    if (distance <= 0 || !_viewport.Contains(middle)) return;
    _press.reset();
    _pinch = Pinch{distance, _zoom, UnitAt(middle)};
    return;
  }
  if (distance <= 0) return;
  // Measured from the pinch's start rather than the previous call, so clamped steps do not add up.
  // Starting at zoom 5 with the fingers 100 pixels apart, 200 gives 6 and 50 gives 4.
  SetZoom(_pinch->startZoom + std::log2(distance / _pinch->startDistance));
  PlaceUnder(_pinch->anchor, middle);
}

void Map::OnPinchEnd() { _pinch.reset(); }

}  // namespace engine::geo
