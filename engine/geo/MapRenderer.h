#pragma once
// Draws every shown Map of a World through its renderer, after the cameras
// and before the user-interface canvases (make it before the UIRenderer:
// MapRenderer maps(world, renderer)). Into each map's viewport, in order:
// the background colour, the base layer's tiles at the map's tile zoom, the
// drawn polygons (fill, then border) and lines in list order, then the
// markers over them: a marker whose scene object has meshes shows them, any
// other a round pin (MarkerManager's pinColor and pinRadius); over them the
// device position as a blue dot, when the map has a LocationService that
// has reported one.
//
// Lines and polygons are batched into one mesh per map and level of detail.
// The mesh holds the elements' projected shapes (MapGeometry), so a pan or
// zoom only changes a matrix; the vertex data is rebuilt when an element is
// added, removed or changed, or when the view has moved so far that 32-bit
// floats would lose precision. From zoom 14 on the shapes are drawn as they
// are, and only the cells of a fixed grid that lie in view are drawn, one
// mesh and draw call each, clipped to the cell: a cell holds every element
// that may paint in it, in list order, so stacking stays right across cell
// edges. (An element spanning very many cells turns the cells off for its
// map.) Further out the whole mesh is one draw call, and each integer zoom
// has its own, built when the view first reaches it, of the shapes
// simplified to within a pixel at that zoom (shapes smaller than that become
// dots): fewer vertices draw faster. Tiles are decoded once into a bounded
// TileCache.
// While the view keeps moving (a pan or zoom on this frame and the last),
// maps whose shapes are all opaque draw them from a cache: a picture of them
// twice the viewport's size at the zoom it was drawn at, shown as one quad
// moved and scaled with the view. It is drawn again when the view leaves it,
// zooms more than twice in or out of it, or an element changes. At rest the
// shapes are drawn live, so what a still map shows is exact.
// Making a MapRenderer also makes the World's MapInput.
//
// Pins (markers without a scene object, and those whose object has no
// meshes) are one mesh per map of a quad each, built for the view and half a
// viewport round it from the MarkerManager's grid, and built again only when
// the markers change (its revision), the view leaves that window or reaches
// another integer zoom; where pins crowd within a pin's width of each other
// only the topmost of each is drawn.
//
// Markers are screen-facing: the MarkerManager places each marker's object at
// its point in viewport pixels (local to the map's object), and the meshes
// under it are drawn in that pixel space through an orthographic view looking
// along +z (smaller z nearer), depth-tested among themselves. A marker
// template is thus modelled in pixels. Cameras draw nothing of the map; keep
// markers on a layer no camera renders when the scene has a camera.
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/geo/Map.h"
#include "engine/geo/MapGeometry.h"
#include "engine/geo/TileCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderTarget.h"

namespace engine {
class Material;
class Mesh;
}  // namespace engine

namespace engine::geo {

class Marker;
class MarkerManager;

class MapRenderer {
 public:
  // Lines and polygons: vertex colours, widened by the offset in _normal.
  static constexpr const char* kShapesShaderName = "Map/Shapes";
  // The same without blending, for maps whose shapes are all opaque.
  static constexpr const char* kOpaqueShapesShaderName = "Map/ShapesOpaque";

  MapRenderer(World& world, Renderer& renderer, std::size_t tileCacheCapacity = TileCache::kDefaultCapacity);
  ~MapRenderer();
  MapRenderer(const MapRenderer&) = delete;
  MapRenderer& operator=(const MapRenderer&) = delete;

  // Times the shapes' vertex data was built (for one level of detail), over
  // all maps.
  std::size_t geometryBuilds() const { return _geometryBuilds; }
  // Frames whose shapes came from the cache, and times it was drawn, over all maps.
  std::size_t cachedFrames() const { return _cachedFrames; }
  std::size_t cacheRenders() const { return _cacheRenders; }
  // Times the pins' vertex data was built, over all maps.
  std::size_t pinBuilds() const { return _pinBuilds; }

 private:
  struct Cell {
    int x, y;  // in the grid of MapRenderer.cpp's kCellZoom
    std::unique_ptr<Mesh> mesh;
  };
  // The shapes at one level of detail: simplified to the pixels of an
  // integer zoom below MapRenderer.cpp's kFullDetailZoom, or unsimplified.
  struct Detail {
    Detail(int level, const glm::dvec2& origin, double tolerance);
    ~Detail();

    int level;
    std::unique_ptr<Mesh> shapes;
    MapGeometry geometry;
    std::vector<Cell> cells;
    bool cellsBuilt = false;
    bool opaque = true;  // no shape colour lets what is under it show
  };
  // What one map's pins were last built from: the markers' revision and
  // look, the level of detail, and the projected window they cover.
  struct Pins {
    bool built = false;
    std::uint64_t revision = 0;
    Color color;
    float radius = 0;
    float ratio = 1;  // the screen's pixels per unit
    int level = 0;
    glm::dvec2 low{0, 0}, high{0, 0};
    std::optional<GeoPosition> here;
    std::vector<std::uint64_t> objectPins;  // orders of template markers shown as pins
  };
  // What one map keeps from frame to frame.
  struct MapState {
    MapState(Map& shown, std::size_t tileCacheCapacity);
    ~MapState();

    Ref<Map> map;
    TileCache tiles;
    std::unique_ptr<Mesh> tileMesh;
    std::vector<ScreenRect> tilePlaces;  // the quads of tileMesh
    glm::dvec2 origin{0.5, 0.5};        // of every level's geometry
    std::vector<std::unique_ptr<Detail>> details;  // built as the view reaches their zoom
    std::uint64_t listRevision = 0;
    std::uint64_t elementRevisions = 0;
    std::size_t elementCount = 0;
    float ratio = 1;  // the screen's pixels per unit the cells' margins were built for
    bool built = false;
    MapGeometry pins;
    std::unique_ptr<Mesh> pinMesh;
    Pins pinsBuilt;
    // The view last frame, to tell a moving map from one at rest.
    std::optional<std::pair<glm::dvec2, double>> lastView;
    int movingFrames = 0;  // in a row, up to this one
    std::unique_ptr<RenderTarget> cache;
    bool cacheValid = false;
    glm::dvec2 cacheCentre{0.5, 0.5};  // projected
    double cacheZoom = 0;
    std::unique_ptr<Mesh> cacheQuad;
  };

  void DrawMaps(Renderer& renderer);
  MapState& StateOf(Map& map);
  void DrawTiles(Renderer& renderer, Map& map, MapState& state);
  void DrawShapes(Renderer& renderer, Map& map, MapState& state);
  void DrawPins(Renderer& renderer, Map& map, MapState& state);
  bool PinsOutdated(const Map& map, const MarkerManager* markers, const std::optional<GeoPosition>& here,
                    const std::vector<std::uint64_t>& objectPins, const MapState& state) const;
  void BuildPins(const Map& map, const MarkerManager* markers, const std::optional<GeoPosition>& here,
                 std::vector<std::uint64_t> objectPins, MapState& state);
  // The shown pins near the window, one of each crowd, in list order.
  static std::vector<const Marker*> ThinnedPins(const Map& map, const MarkerManager& markers, const Pins& pins);
  void DrawMarkers(Renderer& renderer, Map& map);
  void DrawShapesLive(Renderer& renderer, Map& map, MapState& state, Detail& detail);
  bool CacheCovers(const Map& map, const MapState& state) const;
  void RenderCache(Renderer& renderer, Map& map, MapState& state, Detail& detail);
  void DrawCache(Renderer& renderer, Map& map, MapState& state);
  // Also sets the shapes material's pixel size for the viewport.
  Matrix4 ShapesToClip(const Map& map, const glm::dvec2& origin);
  Matrix4 ShapesToClip(const ScreenRect& viewport, const glm::dvec2& centre, double zoom, const glm::dvec2& origin);
  bool ShapesOutdated(const Map& map, const MapState& state) const;
  // Forgets every level's shapes; they are built again as they are drawn.
  void ResetShapes(const Map& map, MapState& state);
  Detail& DetailFor(const Map& map, MapState& state);
  // A mesh for each cell that shown elements may paint in; none when an
  // element spans too many.
  // `ratio`: the screen's pixels per unit, which the widths are drawn at.
  static void BuildCells(const Map& map, Detail& detail, float ratio);

  World& _world;
  Renderer& _renderer;
  Renderer::OverlayId _overlay;
  std::size_t _tileCacheCapacity;
  std::unique_ptr<Material> _shapesMaterial;
  std::unique_ptr<Material> _opaqueShapesMaterial;
  std::unique_ptr<Material> _tileMaterial;
  std::unique_ptr<Material> _cacheMaterial;
  std::unique_ptr<Material> _pinsMaterial;
  std::unique_ptr<Material> _opaquePinsMaterial;
  std::vector<std::unique_ptr<MapState>> _states;
  std::size_t _geometryBuilds = 0;
  std::size_t _cachedFrames = 0;
  std::size_t _cacheRenders = 0;
  std::size_t _pinBuilds = 0;
};

}  // namespace engine::geo
