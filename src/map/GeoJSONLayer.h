#pragma once
// A map layer: one GeoJSON file and the features made from it, in file
// order. The layer owns its features (run-time assets it creates and
// deletes); stored layers bring theirs from the tour, and a stored layer with
// a file but no features imports them when the tour opens.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/TextAsset.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/geo/JsonItem.h"
#include "src/data/DataObject.h"

namespace promenade {

class Feature;

class GeoJSONLayer : public DataObject {
 public:
  GeoJSONLayer() = default;

  // Called after each feature of the file: (features read, features in the file).
  using ImportProgress = std::function<void(std::size_t read, std::size_t total)>;
  struct ImportSummary {
    bool fileRead = false;      // the file is JSON with a "features" array
    std::size_t features = 0;   // in the file
    std::size_t imported = 0;   // added to the layer
  };

  // Reads _jsonFile and adds a feature for each feature of a supported
  // geometry not in the layer yet (same name and type). A feature the layer
  // cannot use is reported with its place in the file and skipped.
  void ImportFeatures();
  ImportSummary ImportFeatures(const ImportProgress& progress);
  // Deletes every feature at once; map elements already drawn stay.
  void ClearFeatures();
  // Drops dead entries, then draws every feature in order.
  void DrawAllFeatures();
  void SetVisibility(bool visibility);
  // Every position of every feature, in order, as (longitude, latitude).
  std::vector<engine::Vector2> GetAllCoordinates() const;

  engine::Ref<engine::TextAsset> _jsonFile;
  std::vector<engine::Ref<Feature>> _features;

 private:
  class Import;

  void DrawFeature(const engine::geo::JsonItem& feature, Import& import);
  bool FeatureExists(const engine::geo::JsonItem& feature, const Import& import) const;
  // A feature of class T from positions nested `depth` arrays deep (0 for a
  // point, 1 for a line, 2 for a polygon's rings).
  template <class T>
  void CreateFeature(const engine::geo::JsonItem& coordinates, int depth, const engine::geo::JsonItem& properties,
                     Import& import);
  std::string FileLabel() const;
};

}  // namespace promenade
