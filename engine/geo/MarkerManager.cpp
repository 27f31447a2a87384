/*
 * Owns the markers and keeps three views of them in step: the owning list, the list of those with
 * scene objects, and a grid keyed by projected position. Creating, moving and removing update
 * these and raise the revision. Searches gather candidates from the grid and sort them by order,
 * so a tap can take the topmost. After each frame's updates only the markers with scene objects
 * are placed again.
 */
#include "engine/geo/MarkerManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/geo/Map.h"
#include "engine/geo/WebMercator.h"
#include "engine/scene/World.h"

namespace engine::geo {

namespace {

constexpr std::int64_t kCells = std::int64_t{1} << MarkerManager::kIndexZoom;

void RequireTemplate(const MarkerTemplate& markerTemplate) {
  if (!markerTemplate) throw std::invalid_argument("MarkerManager : a marker template is required");
}

// Floor, not truncation, keeps points just west of 0 apart from cell 0: -0.00001 gives cell -1,
// which WrapCell turns into 65535.
std::int64_t CellIndex(double unit) { return static_cast<std::int64_t>(std::floor(unit * kCells)); }
std::int64_t WrapCell(std::int64_t x) { return ((x % kCells) + kCells) % kCells; }

// The cell range of [low, high] along one axis: x wraps round the world, y
// stops at its edges.
struct CellRange {
  std::int64_t first, last;
  std::int64_t count() const { return last - first + 1; }
};
// The range may run below 0 or past the last cell. One that spans the whole world is cut to a
// single turn, so that no cell is visited twice.
CellRange XCells(double low, double high) {
  const CellRange range{CellIndex(low), CellIndex(high)};
  return range.count() >= kCells ? CellRange{0, kCells - 1} : range;
}
CellRange YCells(double low, double high) {
  return {std::clamp<std::int64_t>(CellIndex(low), 0, kCells - 1), std::clamp<std::int64_t>(CellIndex(high), 0, kCells - 1)};
}
// Measures eastward from the range's first cell, which also works across the world's edge. For the
// range -2 to 1, cell 65535 is 1 step on and lies inside; cell 5 is 7 steps on and lies outside.
bool InXRange(std::int64_t x, const CellRange& range) {
  return WrapCell(x - range.first) <= range.last - range.first;
}

}  // namespace

void MarkerManager::SetDefaultTemplate(MarkerTemplate markerTemplate) {
  RequireTemplate(markerTemplate);
  _defaultTemplate = std::move(markerTemplate);
}

Map* MarkerManager::map() const { return GetComponent<Map>(); }

MarkerManager::CellKey MarkerManager::CellOf(const glm::dvec2& projected) {
  const auto x = static_cast<std::uint64_t>(WrapCell(CellIndex(projected.x)));
  const auto y = static_cast<std::uint64_t>(std::clamp<std::int64_t>(CellIndex(projected.y), 0, kCells - 1));
  return x << 32 | y;
}

Marker& MarkerManager::Create(float longitude, float latitude) {
  if (_defaultTemplate) return Create(longitude, latitude, _defaultTemplate);
  return Add(std::make_unique<Marker>(*this, Vector2(longitude, latitude), _nextOrder++));
}

Marker& MarkerManager::Create(float longitude, float latitude, const MarkerTemplate& markerTemplate) {
  RequireTemplate(markerTemplate);
  // The template runs before anything is listed, so if it throws, the manager's lists are
  // unchanged.
  GameObject& instance = markerTemplate(transform());
  Marker& marker = Add(std::make_unique<Marker>(*this, Vector2(longitude, latitude), _nextOrder++, instance));
  _withObjects.push_back(&marker);
  // Placed at once, so the object need not wait for the next LateUpdate to stand at its point.
  if (const Map* shown = map()) Place(*shown, marker);
  return marker;
}

Marker& MarkerManager::Add(std::unique_ptr<Marker> made) {
  Marker& marker = *_markers.emplace_back(std::move(made));
  _cells[CellOf(marker.projected())].push_back(&marker);
  ++_revision;
  return marker;
}

// `projected` must be the point the marker was filed under, which after a move is the old one.
// Emptied cells are dropped, so the size of _cells counts only filled ones, as MarkersNear relies
// on.
bool MarkerManager::Unindex(const Marker& marker, const glm::dvec2& projected) {
  auto cell = _cells.find(CellOf(projected));
  if (cell == _cells.end() || std::erase(cell->second, &marker) == 0) return false;
  if (cell->second.empty()) _cells.erase(cell);
  return true;
}

void MarkerManager::Moved(const Marker& marker, const glm::dvec2& before) {
  // A marker removed while a click is delivered may still be moved by it.
  if (!Unindex(marker, before)) return;
  // Appending breaks the list order within the cell, which is why MarkersNear sorts its result.
  _cells[CellOf(marker.projected())].push_back(&marker);
  ++_revision;
}

void MarkerManager::Changed(const Marker& marker) {
  // Never shrinks again: a marker scaled to 3 and back to 1 leaves it at 3, which only widens the
  // tap search.
  _largestScale = std::max(_largestScale, marker.scale());
  ++_revision;
}

void MarkerManager::Remove(const Marker& marker) {
  auto at = std::find_if(_markers.begin(), _markers.end(), [&](const auto& listed) { return listed.get() == &marker; });
  if (at == _markers.end()) return;
  // Holding the marker here keeps the caller's reference valid while the other lists let go of it.
  std::unique_ptr<Marker> removed = std::move(*at);
  _markers.erase(at);
  Unindex(*removed, removed->projected());
  std::erase(_withObjects, removed.get());
  ++_revision;
  Discard(std::move(removed));
}

void MarkerManager::RemoveAll() {
  auto removed = std::move(_markers);
  _markers.clear();
  _cells.clear();
  _withObjects.clear();
  ++_revision;
  for (auto& marker : removed) Discard(std::move(marker));
}

void MarkerManager::OnDestroy() {
  _withObjects.clear();
  // The raw pointers are cleared before the markers they point to.
  _cells.clear();
  _markers.clear();
}

// Call once the marker is out of every list. The map takes over the marker; without a map it is
// destroyed on return.
void MarkerManager::Discard(std::unique_ptr<Marker> marker) {
  if (GameObject* object = marker->instance()) world().DestroyImmediate(*object);
  if (Map* shown = map()) shown->Retire(std::move(marker));
}

std::vector<const Marker*> MarkerManager::MarkersNear(const glm::dvec2& low, const glm::dvec2& high) const {
  const CellRange xs = XCells(low.x, high.x), ys = YCells(low.y, high.y);
  std::vector<const Marker*> found;
  auto take = [&](const std::vector<const Marker*>& cell) { found.insert(found.end(), cell.begin(), cell.end()); };
  // Takes the cheaper walk: a view of 10 by 8 cells with 50 filled cells in the grid checks those
  // 50 rather than looking up 80.
  if (static_cast<double>(xs.count()) * static_cast<double>(ys.count()) > static_cast<double>(_cells.size())) {
    // A view of much of the world: fewer filled cells than cells in view.
    for (const auto& [key, cell] : _cells) {
      const auto x = static_cast<std::int64_t>(key >> 32), y = static_cast<std::int64_t>(key & 0xffffffffu);
      if (InXRange(x, xs) && y >= ys.first && y <= ys.last) take(cell);
    }
  } else {
    for (std::int64_t x = xs.first; x <= xs.last; ++x)
      for (std::int64_t y = ys.first; y <= ys.last; ++y)
        if (auto cell = _cells.find(static_cast<CellKey>(WrapCell(x)) << 32 | static_cast<CellKey>(y)); cell != _cells.end())
          take(cell->second);
  }
  std::sort(found.begin(), found.end(), [](const Marker* a, const Marker* b) { return a->order() < b->order(); });
  return found;
}

Marker* MarkerManager::MarkerAt(const Map& map, const Vector2& screen) const {
  // The tap radius as a fraction of the world's width, the unit of projected positions.
  const double reach = hitRadius * _largestScale / WebMercator::WorldSize(map.zoom());
  const glm::dvec2 unit = WebMercator::Project(map.PositionAt(screen));
  const auto near = MarkersNear(unit - reach, unit + reach);
  // Candidates come in ascending order, so walking backwards makes the first hit the topmost.
  for (auto it = near.rbegin(); it != near.rend(); ++it)
    if ((*it)->HitTest(map, screen)) return const_cast<Marker*>(*it);
  return nullptr;
}

void MarkerManager::LateUpdate() {
  if (const Map* shown = map())
    for (Marker* marker : _withObjects) Place(*shown, *marker);
}

void MarkerManager::Place(const Map& map, Marker& marker) const {
  GameObject* object = marker.instance();
  if (!object) return;
  // A screen point of (300, 250) in a viewport starting at (100, 50) becomes local (200, 200).
  const Vector2 point = map.ScreenPoint(GeoPosition::FromVector(marker.position())) - map.viewport().min();
  object->transform().SetLocalPosition(Vector3(point, 0));
  marker.FollowScale();
}

}  // namespace engine::geo
