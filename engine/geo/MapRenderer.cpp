/*
 * Paints each active map as a renderer overlay: tiles, then lines and polygons, then pins, then
 * marker objects. Meshes and caches live in a MapState per map, and each stage rebuilds only what
 * its own check finds stale. Shape and pin positions are stored relative to an origin near the
 * view, so a small pan changes only the matrix from ShapesToClip. That call must come before each
 * shape or pin draw, since it also sets the materials' pixel scale. While the view keeps moving,
 * opaque shapes come from an off-screen picture instead of their mesh.
 */
#include "engine/geo/MapRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/geo/DrawnLine.h"
#include "engine/geo/DrawnPolygon.h"
#include "engine/geo/LocationService.h"
#include "engine/geo/MapInput.h"
#include "engine/geo/MarkerManager.h"
#include "engine/geo/WebMercator.h"
#include "engine/render/Gl.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine::geo {

namespace {

// Shapes and pins: vertex colours, widened by the pixel offset in _normal.xy;
// pins also pass the offset and their radius (_normal.z) on to be cut round.
constexpr const char* kShapesVertex = R"(#version 300 es
layout(location = 0) in vec3 _position;
layout(location = 2) in vec3 _normal;
layout(location = 3) in vec4 _color;
uniform mat4 _ObjectToClip;
uniform vec4 _PixelToClip;
out vec4 color;
out vec2 pixel;
out float radius;
void main() {
  color = _color;
  pixel = _normal.xy;
  radius = _normal.z;
  gl_Position = _ObjectToClip * vec4(_position, 1.0) + vec4(_normal.xy * _PixelToClip.xy, 0.0, 0.0);
}
)";

constexpr const char* kShapesFragment = R"(#version 300 es
precision mediump float;
in vec4 color;
out vec4 fragColor;
void main() {
  fragColor = color;
}
)";

// Pins: each a quad (MapGeometry::AddPin) cut to its disc and white ring.
constexpr const char* kPinsFragment = R"(#version 300 es
precision mediump float;
in vec4 color;
in vec2 pixel;
in float radius;
out vec4 fragColor;
void main() {
  float away = length(pixel);
  if (away > radius + 2.0) discard;
  fragColor = away > radius ? vec4(1.0) : color;
}
)";

// The shapes' cache: an unlit picture, blended over what is under it.
constexpr const char* kCacheShaderName = "Map/ShapesCache";

// Looks the name up before registering, so all renderers of one World share a single shader. The
// final true turns blending on, which lets the tiles show through where the cache is transparent.
Shader& CacheShader(World& world) {
  ShaderLibrary& library = ShaderLibrary::Of(world);
  if (Shader* found = library.Find(kCacheShaderName)) return *found;
  return library.Register(
      {kCacheShaderName, kTexturedVertexShader, kUnlitTextureFragment, {{"_MainTex", ShaderPropertyType::Texture2D}}, CullMode::Off, true});
}

// The cache spans this many viewports each way, and serves zooms within this
// factor of its own.
constexpr int kCacheSpan = 2;
// The cache is thus drawn at between half and twice its size. Zoomed out a full level, a cache of
// two viewports spans just one, so it covers the view only while still centred on it.
constexpr double kCacheZoomRange = 1;  // in zoom levels

// Past this many pixels between the view's centre and the geometry's origin,
// positions are rebuilt about the centre before floats lose a quarter pixel.
constexpr double kLargestDrift = 1 << 20;

// The grid of cells that a zoomed-in view draws only the visible ones of: the
// tiles of this zoom. Below a cell of kSmallestCell pixels the whole mesh is
// drawn at once.
constexpr int kCellZoom = 15;
constexpr double kSmallestCell = 128;
// An element over 8 by 8 cells still passes; one over 9 by 8, 72 cells, makes BuildCells give up
// the grid for the whole detail.
constexpr long kMostCellsPerElement = 64;

// From this zoom on the shapes are drawn as they are; below it, at each
// integer zoom, simplified to kDetailPixels (a view between two integer zooms
// uses the lower one's, so strays by twice that at most).
constexpr int kFullDetailZoom = 14;
constexpr double kDetailPixels = 1;

// Zoom 9.7 gives level 9, zoom 16.2 gives 14, and a zoom below 0 gives 0. Everything from
// kFullDetailZoom up shares one mesh.
int DetailLevel(double zoom) {
  return zoom >= kFullDetailZoom ? kFullDetailZoom : std::max(0, static_cast<int>(std::floor(zoom)));
}
// The tolerance is in projected units, where the world is 1 wide, hence the division by the
// world's size in pixels. At zoom 9.7 the level 9 mesh strays by up to 2^0.7, about 1.6 pixels.
double ToleranceAt(int level) {
  return level >= kFullDetailZoom ? 0 : kDetailPixels / WebMercator::WorldSize(level);
}

// The device position, where the map has a LocationService that knows it.
constexpr float kHereRadius = 7;
constexpr Color kHereColor{0.15f, 0.45f, 0.95f, 1};

// The pins are built for the view grown by this share of the viewport on
// each side, and again once the view leaves that.
constexpr double kPinWindowGrowth = 0.5;

// Pins are thinned at the integer zoom below the view's.
int PinLevel(double zoom) { return std::max(0, static_cast<int>(std::floor(zoom))); }

// The markers' depth range in pixels either side of the map's plane.
constexpr float kMarkerDepth = 1000;

// Blending reads back every pixel drawn; shapes that are all opaque skip it.
Shader& ShapesShader(World& world, bool blend) {
  // Blending is fixed when a shader is registered, so the same program is registered under two
  // names.
  const char* name = blend ? MapRenderer::kShapesShaderName : MapRenderer::kOpaqueShapesShaderName;
  ShaderLibrary& library = ShaderLibrary::Of(world);
  if (Shader* found = library.Find(name)) return *found;
  return library.Register(
      {name, kShapesVertex, kShapesFragment, {{"_PixelToClip", ShaderPropertyType::Color}}, CullMode::Off, blend});
}

Shader& PinsShader(World& world, bool blend) {
  const char* name = blend ? "Map/Pins" : "Map/PinsOpaque";
  ShaderLibrary& library = ShaderLibrary::Of(world);
  if (Shader* found = library.Find(name)) return *found;
  return library.Register({name, kShapesVertex, kPinsFragment, {{"_PixelToClip", ShaderPropertyType::Color}}, CullMode::Off, blend});
}

// The viewport in whole pixels, as GL takes it.
struct PixelArea {
  // The order of declaration matters: width and height are computed from x and y, which must be
  // initialised before them.
  int x, y, width, height;
  // Rounds the edges, not the size, so that maps sharing an edge neither overlap nor leave a gap.
  // With x 10.4 and width 100.3 the right edge 110.7 becomes 111 and the width 101, where rounding
  // the width itself would give 100.
  explicit PixelArea(const ScreenRect& rect)
      : x(static_cast<int>(std::lround(rect.x))),
        y(static_cast<int>(std::lround(rect.y))),
        width(static_cast<int>(std::lround(rect.x + rect.width)) - x),
        height(static_cast<int>(std::lround(rect.y + rect.height)) - y) {}
  // DrawMaps skips an empty area, which keeps the divisions by width and height in ShapesToClip
  // away from zero.
  bool empty() const { return width <= 0 || height <= 0; }
};

// The shortest way round a world that repeats every 1 unit in x, from -0.5 up to but not including
// 0.5. A step of 0.97 becomes 0.97 - 1 = -0.03.
double WrapUnitDelta(double dx) { return dx - std::floor(dx + 0.5); }

// There is no depth test for shapes, so the order of adding is the order of painting: a polygon's
// border goes after its fill to lie over it. An element of any other type adds nothing.
void AddElement(MapGeometry& geometry, const DrawingElement& element) {
  if (!element.visible()) return;
  const auto& points = element.projectedPoints();
  if (const auto* polygon = dynamic_cast<const DrawnPolygon*>(&element)) {
    geometry.AddFill(points, polygon->backgroundColor());
    geometry.AddBorder(points, polygon->borderWidth(), polygon->borderColor());
  } else if (const auto* line = dynamic_cast<const DrawnLine*>(&element)) {
    geometry.AddLine(points, line->width(), line->color());
  }
}

// The offsets travel as normals because the shapes' vertex shader reads its pixel offset and pin
// radius from that attribute.
void Fill(Mesh& mesh, const MapGeometry& geometry) {
  mesh.Clear();
  mesh.SetVertices(geometry.positions);
  mesh.SetNormals(geometry.offsets);
  mesh.SetColors(geometry.colors);
  mesh.SetTriangles(geometry.triangles, 0);
}

}  // namespace

MapRenderer::MapRenderer(World& world, Renderer& renderer, std::size_t tileCacheCapacity)
    : _world(world),
      _renderer(renderer),
      _overlay(renderer.AddOverlay([this](Renderer& r) { DrawMaps(r); })),
      _tileCacheCapacity(tileCacheCapacity),
      _shapesMaterial(std::make_unique<Material>(&ShapesShader(world, true))),
      _opaqueShapesMaterial(std::make_unique<Material>(&ShapesShader(world, false))),
      _tileMaterial(std::make_unique<Material>(ShaderLibrary::Of(world).Find("Unlit/Texture"))),
      _cacheMaterial(std::make_unique<Material>(&CacheShader(world))),
      _pinsMaterial(std::make_unique<Material>(&PinsShader(world, true))),
      _opaquePinsMaterial(std::make_unique<Material>(&PinsShader(world, false))) {
  MapInput::Of(world);
}

// The overlay's callback captures this, so it must go before the object does; the renderer has to
// outlive this object.
MapRenderer::~MapRenderer() { _renderer.RemoveOverlay(_overlay); }

MapRenderer::MapState::MapState(Map& shown, std::size_t tileCacheCapacity)
    : map(shown), tiles(tileCacheCapacity), tileMesh(std::make_unique<Mesh>()), pinMesh(std::make_unique<Mesh>()) {}

// Defined here because deleting through unique_ptr needs the complete Mesh type.
MapRenderer::MapState::~MapState() = default;

MapRenderer::Detail::Detail(int zoomLevel, const glm::dvec2& origin, double tolerance)
    : level(zoomLevel), shapes(std::make_unique<Mesh>()), geometry(origin, tolerance) {}

MapRenderer::Detail::~Detail() = default;

// States are held by pointer, so a reference returned here stays good when another map's state is
// added. It ends when DrawMaps drops the state of a map that is gone.
MapRenderer::MapState& MapRenderer::StateOf(Map& map) {
  for (auto& state : _states)
    if (state->map.get() == &map) return *state;
  auto state = std::make_unique<MapState>(map, _tileCacheCapacity);
  return *_states.emplace_back(std::move(state));
}

void MapRenderer::DrawMaps(Renderer& renderer) {
  // Releases the meshes, tiles and cache of maps that no longer exist.
  std::erase_if(_states, [](const auto& state) { return !state->map; });
  const Screen& screen = Screen::Of(_world);
  for (Map* map : _world.FindObjectsOfType<Map>()) {
    if (!map->isActiveAndEnabled()) continue;
    const PixelArea area(map->viewport());
    if (area.empty()) continue;
    MapState& state = StateOf(*map);
    const Color& background = map->backgroundColor;
    renderer.ClearArea(area.x, area.y, area.width, area.height, background);
    glViewport(area.x, area.y, area.width, area.height);
    // Tiles, shapes and pins are flat and cover each other by drawing order alone. Marker objects
    // have depth of their own, so the test comes back on for them.
    glDisable(GL_DEPTH_TEST);
    DrawTiles(renderer, *map, state);
    DrawShapes(renderer, *map, state);
    DrawPins(renderer, *map, state);
    glEnable(GL_DEPTH_TEST);
    DrawMarkers(renderer, *map);
  }
  glViewport(0, 0, screen.width(), screen.height());
  glEnable(GL_DEPTH_TEST);
}

void MapRenderer::DrawTiles(Renderer& renderer, Map& map, MapState& state) {
  TileSource* source = map.baseLayer();
  if (!source) return;
  std::vector<ScreenRect> places;
  std::vector<Texture2D*> textures;
  for (const VisibleTile& tile : map.VisibleTiles()) {
    // A tile without a texture yet is left out of both lists, which keeps places and textures
    // matched index by index.
    if (Texture2D* texture = state.tiles.Get(*source, tile.id)) {
      places.push_back(tile.screen);
      textures.push_back(texture);
    }
  }
  if (textures.empty()) return;
  Mesh& mesh = *state.tileMesh;
  // A texture that arrives or goes also changes the list, and so rebuilds the quads even when the
  // view is still.
  if (places != state.tilePlaces) {  // the view moved: new quads
    std::vector<Vector3> corners;
    std::vector<Vector2> uvs;
    for (const ScreenRect& place : places) {
      const Vector2 low = place.min(), high = place.max();
      corners.insert(corners.end(), {Vector3(low, 0), Vector3(low.x, high.y, 0), Vector3(high, 0), Vector3(high.x, low.y, 0)});
      uvs.insert(uvs.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    }
    mesh.Clear();
    mesh.SetVertices(std::move(corners));
    mesh.SetUV(std::move(uvs));
    // One submesh per tile, because each is drawn with a texture of its own while all share one
    // vertex buffer.
    mesh.SetSubMeshCount(static_cast<int>(places.size()));
    for (int i = 0; i < static_cast<int>(places.size()); ++i)
      mesh.SetTriangles({4 * i, 4 * i + 1, 4 * i + 2, 4 * i, 4 * i + 2, 4 * i + 3}, i);
    state.tilePlaces = std::move(places);
  }
  const PixelArea area(map.viewport());
  const Matrix4 screenToClip = glm::ortho(static_cast<float>(area.x), static_cast<float>(area.x + area.width),
                                          static_cast<float>(area.y), static_cast<float>(area.y + area.height));
  for (int i = 0; i < static_cast<int>(textures.size()); ++i) {
    _tileMaterial->SetMainTexture(textures[i]);
    renderer.DrawMesh(mesh, i, *_tileMaterial, screenToClip);
  }
}

// Tells whether the meshes of all levels must be dropped. The pixel ratio counts because
// BuildCells measures its margins in device pixels. Drift counts because positions are floats
// relative to the origin: near 2^20 neighbouring floats are an eighth of a pixel apart, and the
// gap doubles with each further doubling of the distance.
bool MapRenderer::ShapesOutdated(const Map& map, const MapState& state) const {
  if (!state.built || state.listRevision != map.drawingListRevision() ||
      state.elementCount != map.drawingElements().size() || state.ratio != Screen::Of(_world).devicePixelRatio())
    return true;
  // One sum stands for all elements, which works as long as revisions only grow. Additions and
  // removals are caught by the list revision and the count above.
  std::uint64_t revisions = 0;
  for (const auto& element : map.drawingElements()) revisions += element->revision();
  if (revisions != state.elementRevisions) return true;
  const glm::dvec2 centre = WebMercator::Project(map.centre());
  // Only x wraps, since the world repeats east to west but not north to south.
  const glm::dvec2 drift{WrapUnitDelta(centre.x - state.origin.x), centre.y - state.origin.y};
  return std::max(std::abs(drift.x), std::abs(drift.y)) * WebMercator::WorldSize(map.zoom()) > kLargestDrift;
}

// Moves the origin to the view's centre and records what ShapesOutdated compares next time.
// Clearing the details destroys them, so no Detail reference may be kept across this call.
void MapRenderer::ResetShapes(const Map& map, MapState& state) {
  state.details.clear();
  state.origin = WebMercator::Project(map.centre());
  state.elementRevisions = 0;
  for (const auto& element : map.drawingElements()) state.elementRevisions += element->revision();
  state.listRevision = map.drawingListRevision();
  state.elementCount = map.drawingElements().size();
  state.ratio = Screen::Of(_world).devicePixelRatio();
  state.built = true;
  state.cacheValid = false;
}

// Levels are built the first time a view needs them and kept until the next reset, so zooming back
// to an earlier level costs nothing. The outdated check has to come first, or a stale level could
// be found and returned.
MapRenderer::Detail& MapRenderer::DetailFor(const Map& map, MapState& state) {
  if (ShapesOutdated(map, state)) ResetShapes(map, state);
  const int level = DetailLevel(map.zoom());
  for (auto& detail : state.details)
    if (detail->level == level) return *detail;
  Detail& detail = *state.details.emplace_back(std::make_unique<Detail>(level, state.origin, ToleranceAt(level)));
  for (const auto& element : map.drawingElements()) AddElement(detail.geometry, *element);
  Fill(*detail.shapes, detail.geometry);
  // One translucent vertex makes the whole detail translucent, which rules out both the faster
  // material and the cache.
  detail.opaque = std::all_of(detail.geometry.colors.begin(), detail.geometry.colors.end(),
                              [](const Color& color) { return color.a >= 1; });
  ++_geometryBuilds;
  return detail;
}

// Sorts the elements into grid cells and builds a mesh for each cell. If an element spreads over
// too many cells it returns with no cells at all, and DrawShapesLive then draws the whole mesh.
void MapRenderer::BuildCells(const Map& map, Detail& detail, float ratio) {
  // Set before the early return, so a grid that was given up is not tried again every frame.
  detail.cellsBuilt = true;
  const double grid = std::exp2(kCellZoom);
  std::map<std::pair<int, int>, std::vector<const DrawingElement*>> byCell;
  for (const auto& element : map.drawingElements()) {
    // An element without points would leave the bounds infinite, and those cannot be converted to
    // cell numbers.
    if (!element->visible() || element->projectedPoints().empty()) continue;
    const auto* line = dynamic_cast<const DrawnLine*>(element.get());
    const auto* polygon = dynamic_cast<const DrawnPolygon*>(element.get());
    const float width = (line ? line->width() : polygon ? polygon->borderWidth() : 0) * ratio;
    // What the element paints reaches past its positions by its mitred half width.
    const double margin = (1.5 * width + 1) / (WebMercator::kTileSize * grid);
    glm::dvec2 low(INFINITY), high(-INFINITY);
    for (const glm::dvec2& point : element->projectedPoints()) {
      low = glm::min(low, point);
      high = glm::max(high, point);
    }
    const int x0 = static_cast<int>(std::floor((low.x - margin) * grid));
    const int x1 = static_cast<int>(std::floor((high.x + margin) * grid));
    const int y0 = static_cast<int>(std::floor((low.y - margin) * grid));
    const int y1 = static_cast<int>(std::floor((high.y + margin) * grid));
    if (static_cast<long>(x1 - x0 + 1) * (y1 - y0 + 1) > kMostCellsPerElement) return;
    // The whole element goes into every cell its bounds touch, uncut; the scissor in
    // DrawShapesLive does the cutting.
    for (int x = x0; x <= x1; ++x)
      for (int y = y0; y <= y1; ++y) byCell[{x, y}].push_back(element.get());
  }
  MapGeometry geometry;
  for (const auto& [at, elements] : byCell) {
    // The same origin and tolerance as the full mesh, so one matrix fits both and their outlines
    // agree.
    geometry.Clear(detail.geometry.origin(), detail.geometry.tolerance());
    for (const DrawingElement* element : elements) AddElement(geometry, *element);
    if (geometry.triangles.empty()) continue;
    auto mesh = std::make_unique<Mesh>();
    Fill(*mesh, geometry);
    detail.cells.push_back({at.first, at.second, std::move(mesh)});
  }
}

Matrix4 MapRenderer::ShapesToClip(const Map& map, const glm::dvec2& origin) {
  return ShapesToClip(map.viewport(), WebMercator::Project(map.centre()), map.zoom(), origin);
}

// Besides returning the matrix, sets _PixelToClip on the shape and pin materials for this
// viewport. A later call for another viewport overwrites it, so call this right before the draw it
// belongs to.
Matrix4 MapRenderer::ShapesToClip(const ScreenRect& viewport, const glm::dvec2& unit, double zoom,
                                  const glm::dvec2& origin) {
  // Projected positions (north up, less the origin) to clip space for this view.
  const PixelArea area(viewport);
  const Vector2 middle = viewport.center();
  // Subtracted in double precision, so the large parts cancel before the result is narrowed to
  // float. The y difference is reversed because stored positions point north while projected y
  // grows southward.
  const glm::dvec2 centre{WrapUnitDelta(unit.x - origin.x), origin.y - unit.y};
  const double size = WebMercator::WorldSize(zoom);
  // One projected unit is size pixels, and clip space is 2 wide over the area's width.
  const double sx = 2 * size / area.width, sy = 2 * size / area.height;
  Matrix4 toClip(1.0f);
  toClip[0][0] = static_cast<float>(sx);
  toClip[1][1] = static_cast<float>(sy);
  // The view's centre falls slightly off clip 0 when the viewport was rounded. With x 10.4 and
  // width 100.3 the middle is 60.55, and in an area from 10 with width 101 that gives 101.1 / 101
  // - 1, about 0.001.
  toClip[3][0] = static_cast<float>((middle.x - area.x) * 2.0 / area.width - 1 - centre.x * sx);
  toClip[3][1] = static_cast<float>((middle.y - area.y) * 2.0 / area.height - 1 - centre.y * sy);
  // Line widths and pins are in device-independent units, drawn at the screen's pixels per unit.
  const float ratio = Screen::Of(_world).devicePixelRatio();
  for (Material* material : {_shapesMaterial.get(), _opaqueShapesMaterial.get(), _pinsMaterial.get(), _opaquePinsMaterial.get()})
    material->SetColor("_PixelToClip", Color{2.0f * ratio / area.width, 2.0f * ratio / area.height, 0, 0});
  return toClip;
}

void MapRenderer::DrawShapes(Renderer& renderer, Map& map, MapState& state) {
  Detail& detail = DetailFor(map, state);
  const std::pair<glm::dvec2, double> view{WebMercator::Project(map.centre()), map.zoom()};
  // Counts consecutive frames in which the view changed. The first moved frame gives 1 and is
  // drawn live, the second gives 2 and may use the cache, and a still frame returns to 0, so the
  // picture is sharp again once the gesture stops.
  state.movingFrames = state.lastView && *state.lastView != view ? state.movingFrames + 1 : 0;
  state.lastView = view;
  if (detail.geometry.triangles.empty()) return;
  // A single jump (a fly-to, a zoom button) is drawn live; a gesture, moving
  // frame after frame, from the cache.
  if (state.movingFrames < 2 || !detail.opaque) {
    DrawShapesLive(renderer, map, state, detail);
    return;
  }
  // The cache pass draws without blending, which is why translucent shapes were sent to the live
  // path above.
  if (!CacheCovers(map, state)) RenderCache(renderer, map, state, detail);
  DrawCache(renderer, map, state);
}

// Draws from the meshes themselves: cell by cell when zoomed in far enough, else all at once.
void MapRenderer::DrawShapesLive(Renderer& renderer, Map& map, MapState& state, Detail& detail) {
  const PixelArea area(map.viewport());
  const double size = WebMercator::WorldSize(map.zoom());
  const Matrix4 toClip = ShapesToClip(map, state.origin);
  Material& material = detail.opaque ? *_opaqueShapesMaterial : *_shapesMaterial;
  const bool zoomedIn = size / std::exp2(kCellZoom) >= kSmallestCell;
  if (zoomedIn && !detail.cellsBuilt) BuildCells(map, detail, state.ratio);
  // Cells are empty when BuildCells gave up, so the full mesh must remain usable at every zoom.
  if (!zoomedIn || detail.cells.empty()) {
    renderer.DrawMesh(*detail.shapes, 0, material, toClip);
    return;
  }
  const double grid = std::exp2(kCellZoom);
  // Neighbouring cells hold the same elements where these cross an edge. The scissor limits each
  // cell's mesh to its own square; without it a translucent shape would be blended once per cell
  // and come out too dark.
  glEnable(GL_SCISSOR_TEST);
  for (const Cell& cell : detail.cells) {
    // Rounded alike, neighbouring cells share their edges exactly.
    const Vector2 northWest = map.ScreenPointOfProjected({cell.x / grid, cell.y / grid});
    const Vector2 southEast = map.ScreenPointOfProjected({(cell.x + 1) / grid, (cell.y + 1) / grid});
    // Clamped to the viewport so that a cell cannot paint outside the map. Screen y grows upward,
    // so the north-west corner gives the top.
    const int left = std::max(area.x, static_cast<int>(std::lround(northWest.x)));
    const int right = std::min(area.x + area.width, static_cast<int>(std::lround(southEast.x)));
    const int bottom = std::max(area.y, static_cast<int>(std::lround(southEast.y)));
    const int top = std::min(area.y + area.height, static_cast<int>(std::lround(northWest.y)));
    // Skips cells out of view, and keeps negative sizes from glScissor, which rejects them.
    if (left >= right || bottom >= top) continue;
    glScissor(left, bottom, right - left, top - bottom);
    renderer.DrawMesh(*cell.mesh, 0, material, toClip);
  }
  glDisable(GL_SCISSOR_TEST);
}

// Where the cache lies on the screen now: centred on its centre's point,
// scaled by the zoom since it was drawn.
static ScreenRect CachePlace(const Map& map, const RenderTarget& cache, const glm::dvec2& centre, double zoom) {
  const Vector2 middle = map.ScreenPointOfProjected(centre);
  // A cache drawn at zoom 10 and shown at 10.5 is scaled by 2^0.5, so 1600 pixels cover about
  // 2263.
  const float scale = static_cast<float>(std::exp2(map.zoom() - zoom));
  const float width = static_cast<float>(cache.width()) * scale, height = static_cast<float>(cache.height()) * scale;
  return {middle.x - width / 2, middle.y - height / 2, width, height};
}

// The cache serves only if its size still fits the viewport's, its zoom is near enough, and its
// rectangle encloses the whole viewport. Otherwise DrawShapes renders it anew around the current
// centre.
bool MapRenderer::CacheCovers(const Map& map, const MapState& state) const {
  const PixelArea area(map.viewport());
  if (!state.cacheValid || !state.cache || state.cache->width() != kCacheSpan * area.width ||
      state.cache->height() != kCacheSpan * area.height || std::abs(map.zoom() - state.cacheZoom) > kCacheZoomRange)
    return false;
  const ScreenRect place = CachePlace(map, *state.cache, state.cacheCentre, state.cacheZoom);
  return place.x <= area.x && place.y <= area.y && place.x + place.width >= area.x + area.width &&
         place.y + place.height >= area.y + area.height;
}

void MapRenderer::RenderCache(Renderer& renderer, Map& map, MapState& state, Detail& detail) {
  const PixelArea area(map.viewport());
  const int width = kCacheSpan * area.width, height = kCacheSpan * area.height;
  if (!state.cache) state.cache = std::make_unique<RenderTarget>(width, height);
  state.cache->Resize(width, height);
  // Recorded with the picture, because CachePlace works out its later position from this centre
  // and zoom.
  state.cacheCentre = WebMercator::Project(map.centre());
  state.cacheZoom = map.zoom();
  state.cache->Bind();
  // Cleared to transparent, so that only the shapes cover the tiles when the picture is laid over
  // them.
  renderer.ClearArea(0, 0, width, height, Color{0, 0, 0, 0});
  const ScreenRect whole{0, 0, static_cast<float>(width), static_cast<float>(height)};
  // The zoom is the map's own and only the viewport is larger, so shapes keep their size and the
  // picture reaches half a viewport further on each side.
  renderer.DrawMesh(*detail.shapes, 0, *_opaqueShapesMaterial,
                    ShapesToClip(whole, state.cacheCentre, state.cacheZoom, state.origin));
  state.cache->Unbind();
  state.cacheValid = true;
  ++_cacheRenders;
}

void MapRenderer::DrawCache(Renderer& renderer, Map& map, MapState& state) {
  if (!state.cacheQuad) {
    state.cacheQuad = std::make_unique<Mesh>();
    // A unit square that never changes; the matrix below alone places it.
    state.cacheQuad->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    state.cacheQuad->SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    state.cacheQuad->SetTriangles({0, 1, 2, 0, 2, 3}, 0);
  }
  const PixelArea area(map.viewport());
  const ScreenRect place = CachePlace(map, *state.cache, state.cacheCentre, state.cacheZoom);
  // Read from right to left: the unit square is scaled to the cache's size, moved to its place in
  // screen pixels, then taken to clip space.
  const Matrix4 quadToClip = glm::ortho(static_cast<float>(area.x), static_cast<float>(area.x + area.width),
                                        static_cast<float>(area.y), static_cast<float>(area.y + area.height)) *
                             glm::translate(Matrix4(1.0f), Vector3(place.x, place.y, 0)) *
                             glm::scale(Matrix4(1.0f), Vector3(place.width, place.height, 1));
  _cacheMaterial->SetMainTexture(state.cache.get());
  renderer.DrawMesh(*state.cacheQuad, 0, *_cacheMaterial, quadToClip);
  ++_cachedFrames;
}

namespace {

// The markers of the template kind that show as pins: shown, and their scene
// object still there without meshes. There are few of them, so they are
// looked at every frame.
std::vector<std::uint64_t> ObjectPins(const MarkerManager* markers) {
  std::vector<std::uint64_t> orders;
  if (!markers) return orders;
  for (const Marker* marker : markers->markersWithObjects()) {
    GameObject* object = marker->instance();
    // Once the object gains a MeshRenderer its order leaves this list. DrawPins sees the
    // difference and rebuilds without that pin, while DrawMarkers draws the object.
    if (marker->enabled() && object && object->GetComponentsInChildren<MeshRenderer>().empty())
      orders.push_back(marker->order());
  }
  return orders;
}

// The projected rectangle the viewport shows, grown by a share of its size on
// each side.
std::pair<glm::dvec2, glm::dvec2> ViewUnits(const Map& map, double grow) {
  // With grow 0.5 an 800 pixel viewport gives a window 1600 pixels wide. The result is not
  // wrapped, so near the world's edge x may fall below 0 or exceed 1.
  const glm::dvec2 centre = WebMercator::Project(map.centre());
  const double size = WebMercator::WorldSize(map.zoom());
  const glm::dvec2 half = glm::dvec2(map.viewport().width, map.viewport().height) * (0.5 + grow) / size;
  return {centre - half, centre + half};
}

}  // namespace

// True when the pin mesh no longer matches the markers, the device position or the view. The
// stored window is larger than the viewport, so small pans keep the mesh.
bool MapRenderer::PinsOutdated(const Map& map, const MarkerManager* markers, const std::optional<GeoPosition>& here,
                               const std::vector<std::uint64_t>& objectPins, const MapState& state) const {
  const Pins& pins = state.pinsBuilt;
  if (!pins.built || here != pins.here || objectPins != pins.objectPins) return true;
  if (!markers) return pins.revision != 0;
  if (markers->revision() != pins.revision || markers->pinColor != pins.color || markers->pinRadius != pins.radius ||
      Screen::Of(_world).devicePixelRatio() != pins.ratio)
    return true;
  if (pins.level != PinLevel(map.zoom())) return true;
  // If the window starts at x 0.9 and the view at -0.05, the offset is floor(0.95 + 0.5) = 1 and
  // the view is compared as starting at 0.95, inside the window.
  const auto [low, high] = ViewUnits(map, 0);
  const glm::dvec2 offset{std::floor(pins.low.x - low.x + 0.5), 0};  // the window's copy of the world nearest the view
  return glm::any(glm::lessThan(low + offset, pins.low)) || glm::any(glm::greaterThan(high + offset, pins.high));
}

void MapRenderer::BuildPins(const Map& map, const MarkerManager* markers, const std::optional<GeoPosition>& here,
                            std::vector<std::uint64_t> objectPins, MapState& state) {
  Pins& pins = state.pinsBuilt;
  const auto [low, high] = ViewUnits(map, kPinWindowGrowth);
  // Stored before the pins are chosen, since ThinnedPins reads the window, ratio, level and object
  // pins from it.
  pins = {.built = true, .revision = markers ? markers->revision() : 0, .color = markers ? markers->pinColor : Color{},
          .radius = markers ? markers->pinRadius : 0, .ratio = Screen::Of(_world).devicePixelRatio(), .level = PinLevel(map.zoom()), .low = low, .high = high,
          .here = here, .objectPins = std::move(objectPins)};
  // The window's centre becomes the origin, which keeps the float positions small.
  state.pins.Clear((low + high) / 2.0);
  if (markers) {
    for (const Marker* marker : ThinnedPins(map, *markers, pins)) {
      state.pins.AddPin(marker->projected(), markers->pinRadius * marker->scale(), markers->pinColor);
    }
  }
  // Added last, so the device position lies over the markers' pins.
  if (here) {
    state.pins.AddPin(WebMercator::Project(*here), kHereRadius, kHereColor);
  }
  Fill(*state.pinMesh, state.pins);
  ++_pinBuilds;
}

// Picks the markers to draw as pins: those in the window, reduced to one per grid cell and scale.
// The grid is fixed to the projected plane, so panning does not move a marker into another cell.
std::vector<const Marker*> MapRenderer::ThinnedPins(const Map& map, const MarkerManager& markers, const Pins& pins) {
  // Pins reach into the window from a little outside it.
  const double margin = (markers.pinRadius + 2) * pins.ratio * 4 / WebMercator::WorldSize(map.zoom());
  std::vector<const Marker*> shown;
  // The binary search needs objectPins in ascending order, which ObjectPins takes over from
  // markersWithObjects.
  for (const Marker* marker : markers.MarkersNear(pins.low - margin, pins.high + margin))
    if (marker->enabled() && (marker->pin() || std::binary_search(pins.objectPins.begin(), pins.objectPins.end(), marker->order())))
      shown.push_back(marker);
  // Pins crowded within a pin's width of each other (at the level's zoom)
  // show as one, the topmost, as map symbols that would hide each other are
  // left out; pins of another scale are kept apart.
  const double cell = 2 * markers.pinRadius * pins.ratio / WebMercator::WorldSize(pins.level);
  // Written this way round so that a NaN is caught along with zero and negative radii, before the
  // division by cell.
  if (!(cell > 0)) return shown;
  struct Key {
    std::int64_t x, y;
    float scale;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const {
      return std::hash<std::int64_t>()(key.x * 73856093 ^ key.y * 19349663) ^ std::hash<float>()(key.scale);
    }
  };
  std::unordered_map<Key, std::size_t, KeyHash> topmost;
  topmost.reserve(shown.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const glm::dvec2 at = shown[i]->projected() / cell;
    // A later marker overwrites an earlier one in the same cell, so the last, which is painted on
    // top, remains.
    topmost[{static_cast<std::int64_t>(std::floor(at.x)), static_cast<std::int64_t>(std::floor(at.y)), shown[i]->scale()}] = i;
  }
  std::vector<std::size_t> kept;
  kept.reserve(topmost.size());
  for (const auto& [key, index] : topmost) kept.push_back(index);
  // The hash map yields its entries in no fixed order; sorting the indices restores the painting
  // order.
  std::sort(kept.begin(), kept.end());
  std::vector<const Marker*> thinned;
  thinned.reserve(kept.size());
  for (std::size_t index : kept) thinned.push_back(shown[index]);
  return thinned;
}

void MapRenderer::DrawPins(Renderer& renderer, Map& map, MapState& state) {
  const auto* markers = map.GetComponent<MarkerManager>();
  const auto* location = map.GetComponent<LocationService>();
  const std::optional<GeoPosition> here = location && location->isActiveAndEnabled() ? location->position() : std::nullopt;
  std::vector<std::uint64_t> objectPins = ObjectPins(markers);
  if (PinsOutdated(map, markers, here, objectPins, state)) BuildPins(map, markers, here, std::move(objectPins), state);
  if (state.pins.triangles.empty()) return;
  // Opaque pins skip blending, which reads back every pixel they cover.
  const bool opaque = !markers || markers->pinColor.a >= 1;
  // Uses the pins' own origin, not the shapes'. It also sets the pixel scale back to the
  // viewport's after RenderCache may have set it for the larger cache.
  const Matrix4 toClip = ShapesToClip(map, state.pins.origin());
  Material& material = opaque ? *_opaquePinsMaterial : *_pinsMaterial;
  renderer.DrawMesh(*state.pinMesh, 0, material, toClip);
}

// Draws the scene objects of enabled markers with their own meshes and materials, placed relative
// to the map's object.
void MapRenderer::DrawMarkers(Renderer& renderer, Map& map) {
  const auto* markers = map.GetComponent<MarkerManager>();
  if (!markers || markers->markersWithObjects().empty()) return;
  // Viewport pixels local to the map's object, seen along +z.
  const PixelArea area(map.viewport());
  // The part lost to rounding: a viewport at x 10.4 has its area at 10, so the local left edge is
  // -0.4.
  const float left = static_cast<float>(area.x) - map.viewport().x, bottom = static_cast<float>(area.y) - map.viewport().y;
  // The ortho matrix looks along -z, so z is flipped first. A point at local z 250 then gets depth
  // 250 / 1000 = 0.25, and larger z lies farther away.
  const Matrix4 pixelsToClip =
      glm::ortho(left, left + static_cast<float>(area.width), bottom, bottom + static_cast<float>(area.height),
                 -kMarkerDepth, kMarkerDepth) *
      glm::scale(Matrix4(1.0f), Vector3(1, 1, -1)) * map.transform().worldToLocalMatrix();
  for (const Marker* marker : markers->markersWithObjects()) {
    GameObject* object = marker->instance();
    if (!marker->enabled() || !object) continue;
    for (MeshRenderer* meshRenderer : object->GetComponentsInChildren<MeshRenderer>()) {
      const MeshFilter* filter = meshRenderer->enabled() ? meshRenderer->GetComponent<MeshFilter>() : nullptr;
      Mesh* mesh = filter ? filter->mesh() : nullptr;
      if (!mesh) continue;
      const Matrix4 objectToClip = pixelsToClip * meshRenderer->transform().localToWorldMatrix();
      const auto& materials = meshRenderer->sharedMaterials();
      // Submeshes without a material, and materials without a submesh, are left out.
      const int count = std::min(mesh->subMeshCount(), static_cast<int>(materials.size()));
      for (int i = 0; i < count; ++i)
        if (Material* material = materials[i].get()) renderer.DrawMesh(*mesh, i, *material, objectToClip);
    }
  }
}

}  // namespace engine::geo
