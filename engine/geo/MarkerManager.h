#pragma once
// Makes and keeps the map's markers. It sits on the map's scene object. A
// marker made without a template (and without a default template) is a pin:
// no scene object, and no work on a frame unless it is in view, so a layer
// of many thousand points stays fast. A marker made from a template has a
// scene object, a child of the manager's own object, placed at the marker's
// point in viewport pixels (local x, y from the viewport's bottom-left, z 0)
// after every frame's updates, scaled by the marker's scale times the
// screen's pixels per unit, so a marker is as big on every screen.
//
// Every marker is kept in a grid of the projected world (the tiles of zoom
// kIndexZoom), so drawing and taps look only at the markers near the view or
// the tap.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/geo/Marker.h"
#include "engine/scene/Component.h"

namespace engine::geo {

class Map;

// Builds a marker's scene object under the given parent and returns it.
// Templates read from tour files plug in here as a function that instantiates
// them.
using MarkerTemplate = std::function<GameObject&(Transform& parent)>;

class MarkerManager : public Component {
 public:
  static constexpr int kIndexZoom = 16;

  // Used when a marker is created without a template; none at first, which
  // makes pins.
  const MarkerTemplate& defaultTemplate() const { return _defaultTemplate; }
  // Throws std::invalid_argument for an empty template.
  void SetDefaultTemplate(MarkerTemplate markerTemplate);

  // A pin, or a marker of the default template when one was set.
  Marker& Create(float longitude, float latitude);
  // Throws std::invalid_argument for an empty template.
  Marker& Create(float longitude, float latitude, const MarkerTemplate& markerTemplate);
  // Destroys the marker and its scene object.
  void Remove(const Marker& marker);
  void RemoveAll();
  const std::vector<std::unique_ptr<Marker>>& markers() const { return _markers; }
  // The markers made from a template, in list order.
  const std::vector<Marker*>& markersWithObjects() const { return _withObjects; }

  // The markers whose projected position may lie in [low, high] (x wraps
  // round the world), in list order; a few nearby ones may come too.
  std::vector<const Marker*> MarkersNear(const glm::dvec2& low, const glm::dvec2& high) const;
  // The topmost shown marker whose tap area holds the screen point; none if none.
  Marker* MarkerAt(const Map& map, const Vector2& screen) const;

  // Grows each time a marker is added, removed, moved, scaled, enabled or
  // disabled: what the drawn pins depend on.
  std::uint64_t revision() const { return _revision; }

  // The tap radius of a marker at scale 1, in device-independent units.
  float hitRadius = 20;
  // A pin, or a marker whose scene object has no meshes, shows as a round
  // pin of this colour, pinRadius units at scale 1, ringed in white.
  Color pinColor{0.8f, 0.15f, 0.1f, 1};
  float pinRadius = 9;

  // The map on the same scene object; none when there is none.
  Map* map() const;

  // Told by the markers themselves.
  void Moved(const Marker& marker, const glm::dvec2& before);
  void Changed(const Marker& marker);

 protected:
  void LateUpdate() override;
  // The markers' scene objects are children of this object and go with it.
  void OnDestroy() override;

 private:
  using CellKey = std::uint64_t;
  static CellKey CellOf(const glm::dvec2& projected);
  Marker& Add(std::unique_ptr<Marker> marker);
  // False when the grid does not hold the marker there.
  bool Unindex(const Marker& marker, const glm::dvec2& projected);
  void Place(const Map& map, Marker& marker) const;
  void Discard(std::unique_ptr<Marker> marker);

  MarkerTemplate _defaultTemplate;
  std::vector<std::unique_ptr<Marker>> _markers;
  std::vector<Marker*> _withObjects;  // placed every frame
  std::unordered_map<CellKey, std::vector<const Marker*>> _cells;
  std::uint64_t _nextOrder = 0;
  std::uint64_t _revision = 0;
  float _largestScale = 1;  // of any marker ever, for the tap search
};

}  // namespace engine::geo
