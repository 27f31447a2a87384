#pragma once
// The slippy-map component: a centre and a zoom shown in a viewport rectangle
// of the screen, the Web-Mercator projection between positions and screen
// points, an optional raster base layer, the drawn lines and polygons, and the
// visitor's pan (drag), zoom (wheel, pinch) and taps. Markers live in the
// MarkerManager and the device position in the LocationService, both on the
// map's scene object. Nothing here draws: MapRenderer asks for the visible
// tiles and the geometry of each element; MapInput feeds it the pointer.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/geo/DrawingElement.h"
#include "engine/geo/GeoPosition.h"
#include "engine/geo/ScreenRect.h"
#include "engine/geo/TileSource.h"
#include "engine/scene/Component.h"

namespace engine::geo {

// The view that shows a set of positions: the centre of their projected
// bounds and the largest integer zoom at which all of them fit the viewport.
struct MapFit {
  GeoPosition centre;
  int zoom = 0;
};

struct VisibleTile {
  TileId id;
  ScreenRect screen;  // where the tile lies on the screen, in pixels
};

class Map : public Component {
 public:
  // The view. Latitudes are clamped to the projection's ±85.05°, longitudes
  // wrapped into [-180, 180), zooms clamped to the zoom range.
  const GeoPosition& centre() const { return _centre; }
  void SetCentre(const GeoPosition& centre);
  double zoom() const { return _zoom; }
  void SetZoom(double zoom);
  void SetCentreAndZoom(const GeoPosition& centre, double zoom);
  double minZoom() const { return _minZoom; }
  double maxZoom() const { return _maxZoom; }
  // Throws std::invalid_argument unless 0 <= min <= max <= 24.
  void SetZoomRange(double minZoom, double maxZoom);

  // The part of the screen the map fills, in pixels from the bottom-left.
  // Each frame MapInput lays it on the map's rectangle when the map's object
  // has a RectTransform, else on the whole screen unless SetViewport fixed it.
  const ScreenRect& viewport() const { return _viewport; }
  void SetViewport(const ScreenRect& viewport) {
    FollowViewport(viewport);
    _viewportFixed = true;
  }
  bool viewportFixed() const { return _viewportFixed; }
  // Lays the viewport where the screen or the map's rectangle has it, without
  // fixing it.
  void FollowViewport(const ScreenRect& viewport);

  // Without a base layer the map is this plain colour.
  Color backgroundColor{0.9f, 0.9f, 0.88f, 1};
  TileSource* baseLayer() const { return _baseLayer.get(); }
  void SetBaseLayer(std::shared_ptr<TileSource> source) { _baseLayer = std::move(source); }
  // The tiles that cover the viewport at the integer zoom nearest the view's,
  // north row first, each west to east; x wraps round the world.
  std::vector<VisibleTile> VisibleTiles() const;

  // Projection for the current view. A position is placed on the copy of the
  // world nearest the centre, so markers near the antimeridian stay in view.
  Vector2 ScreenPoint(const GeoPosition& position) const;
  // The same for a point already projected (WebMercator::Project): no
  // trigonometry, for drawing many points a frame.
  Vector2 ScreenPointOfProjected(const glm::dvec2& unit) const;
  GeoPosition PositionAt(const Vector2& screen) const;

  // None for no positions.
  std::optional<MapFit> Fit(std::span<const Vector2> positions) const;
  // Centres and zooms the view (at any zoom of the range, not only whole
  // ones) so that every marker of the MarkerManager on the map's object lies
  // inside the viewport, fitMargin device-independent units from its edges
  // (at most a quarter of a small viewport). One marker is centred at the
  // present zoom; none leave the view. Until the view is moved otherwise,
  // the map fits again whenever its viewport changes (a turned phone, a
  // resized window).
  void FitToMarkers();
  bool fittedToMarkers() const { return _fittedToMarkers; }
  float fitMargin = 48;

  // Drawn lines and polygons, drawn in list order (the last on top).
  template <class T>
  T& AddDrawingElement(std::unique_ptr<T> element);
  void RemoveDrawingElement(const DrawingElement& element);
  void RemoveAllDrawingElements();
  const std::vector<std::unique_ptr<DrawingElement>>& drawingElements() const { return _drawingElements; }
  // Grows when an element is added or removed (each element counts its own
  // changes, DrawingElement::revision).
  std::uint64_t drawingListRevision() const { return _drawingListRevision; }

  // Input, in screen pixels. A press that travels at most clickTolerance
  // before it is released is a tap and clicks the element under it; a longer
  // one drags the map, keeping the place under the pointer under it. The wheel
  // zooms by wheelZoomStep levels a unit (positive zooms in) about the
  // pointer. A pinch zooms by the change of the fingers' distance (twice as
  // far apart: one level in) and pans with their midpoint; it cancels a press.
  // MapInput calls these from the engine's Input each frame.
  void OnPointerDown(const Vector2& screen);
  void OnPointerMove(const Vector2& screen);
  void OnPointerUp(const Vector2& screen);
  void OnWheel(float delta, const Vector2& screen);
  void OnPinch(const Vector2& first, const Vector2& second);
  void OnPinchEnd();
  bool pressed() const { return _press.has_value(); }
  bool pinching() const { return _pinch.has_value(); }

  float clickTolerance = 8;
  // Extra pixels around lines and polygon borders that still count as a hit.
  float hitTolerance = 0;
  double wheelZoomStep = 1;

  // The topmost shown element under the screen point: markers above drawn
  // elements, later ones above earlier ones. None when nothing is hit.
  MapElement* ElementAt(const Vector2& screen) const;

  // Takes an element its owner no longer lists. An element removed by a click
  // handler stays alive until the click has been delivered to every handler.
  void Retire(std::unique_ptr<MapElement> element);

 private:
  struct Press {
    Vector2 start;
    glm::dvec2 anchor;  // the projected place under the pointer at the press
    bool dragging = false;
  };
  struct Pinch {
    double startDistance;
    double startZoom;
    glm::dvec2 anchor;  // the projected place under the fingers' midpoint
  };

  void Click(const Vector2& screen);
  glm::dvec2 UnitAt(const Vector2& screen) const;
  void PlaceUnder(const glm::dvec2& anchor, const Vector2& screen);
  double WorldSize() const;
  // The fractional zoom at which a projected extent fills the width and height.
  static double ZoomFilling(const glm::dvec2& extent, double width, double height);

  GeoPosition _centre;
  glm::dvec2 _centreUnit{0.5, 0.5};  // _centre projected
  double _zoom = 2;
  double _minZoom = 0;
  double _maxZoom = 20;
  ScreenRect _viewport{0, 0, 1280, 720};
  bool _viewportFixed = false;
  bool _fittedToMarkers = false;
  std::shared_ptr<TileSource> _baseLayer;
  std::vector<std::unique_ptr<DrawingElement>> _drawingElements;
  std::optional<Press> _press;
  std::optional<Pinch> _pinch;
  std::uint64_t _drawingListRevision = 0;
  int _clickDepth = 0;
  std::vector<std::unique_ptr<MapElement>> _retiredDuringClick;
};

template <class T>
T& Map::AddDrawingElement(std::unique_ptr<T> element) {
  static_assert(std::is_base_of_v<DrawingElement, T>, "the map lists drawn lines and polygons");
  if (!element) throw std::invalid_argument("Map : a drawing element is required");
  T& added = *element;
  _drawingElements.push_back(std::move(element));
  ++_drawingListRevision;
  return added;
}

}  // namespace engine::geo
