#pragma once
// Makes and keeps the map's 3D markers. It sits on the map's scene object and
// places each marker's scene object, a child of its own object, at the
// marker's point in viewport pixels (local x, y from the viewport's
// bottom-left, z 0) after every frame's updates, scaled by the marker's scale
// times the screen's pixels per unit, so a marker is as big on every screen.
#include <functional>
#include <memory>
#include <vector>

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
  MarkerManager();

  // Used when a marker is created without a template; at first an empty
  // object named "Marker".
  const MarkerTemplate& defaultTemplate() const { return _defaultTemplate; }
  // Throws std::invalid_argument for an empty template.
  void SetDefaultTemplate(MarkerTemplate markerTemplate);

  Marker& Create(float longitude, float latitude);
  // Throws std::invalid_argument for an empty template.
  Marker& Create(float longitude, float latitude, const MarkerTemplate& markerTemplate);
  // Destroys the marker and its scene object.
  void Remove(const Marker& marker);
  void RemoveAll();
  const std::vector<std::unique_ptr<Marker>>& markers() const { return _markers; }

  // The tap radius of a marker at scale 1, in device-independent units.
  float hitRadius = 20;
  // A marker whose scene object has no meshes shows as a round pin of this
  // colour, pinRadius units at scale 1, ringed in white.
  Color pinColor{0.8f, 0.15f, 0.1f, 1};
  float pinRadius = 9;

  // The map on the same scene object; none when there is none.
  Map* map() const;

 protected:
  void LateUpdate() override;
  // The markers' scene objects are children of this object and go with it.
  void OnDestroy() override { _markers.clear(); }

 private:
  void Place(const Map& map, Marker& marker) const;
  void Discard(std::unique_ptr<Marker> marker);

  MarkerTemplate _defaultTemplate;
  std::vector<std::unique_ptr<Marker>> _markers;
};

}  // namespace engine::geo
