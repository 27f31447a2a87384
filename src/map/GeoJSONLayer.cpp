/*
 * Turns the text of a GeoJSON file into feature objects and passes drawing, visibility and
 * coordinate requests on to them. ImportFeatures parses the file and walks its "features" array; a
 * feature with the needed members goes through DrawFeature, which drops duplicates and picks the
 * class, to CreateFeature, which flattens the coordinates and adds the object to _features. An
 * Import object lives for one run and carries the known names and types along that path. Despite
 * its name, DrawFeature puts nothing on the map; that happens in DrawAllFeatures. A hook
 * registered at program start runs the import for stored layers that have a file but no features.
 */
#include "src/map/GeoJSONLayer.h"

#include <optional>
#include <set>
#include <utility>

#include "engine/assets/AssetStore.h"
#include "engine/assets/OpenedHooks.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "src/data/EnumNames.h"
#include "src/map/Feature.h"
#include "src/map/GeoJSON.h"
#include "src/map/LineString.h"
#include "src/map/Point.h"
#include "src/map/Polygon.h"

namespace promenade {

namespace {

using engine::geo::JsonItem;
using FeatureType = GeoJSON::FeatureType;

// Appends the positions nested `depth` arrays deep: 0 for one position, 1 for
// a list of them, 2 for a list of rings. Only the first two numbers of a
// position are read (an altitude is ignored). False when the nesting is not
// that of positions.
bool AppendPositions(const JsonItem& coordinates, int depth, std::vector<double>& points) {
  // The recursion ends at a single position. With depth 1, [[4, 52], [5, 53]] becomes 4, 52, 5,
  // 53; with depth 2 the rings follow one another in the same flat list.
  if (depth == 0) {
    auto longitude = coordinates[0].As<double>();
    auto latitude = coordinates[1].As<double>();
    if (!longitude || !latitude) return false;
    points.push_back(*longitude);
    points.push_back(*latitude);
    return true;
  }
  // An empty array passes and adds nothing, so a feature can end up with no positions.
  if (!coordinates.IsArray()) return false;
  for (const JsonItem& item : coordinates.Items())
    if (!AppendPositions(item, depth - 1, points)) return false;
  return true;
}

// What keeps a feature from being read at all: the members that the
// duplicate check and the import need.
std::optional<std::string> MissingMember(const JsonItem& feature) {
  // The tests go from the outside in, so that the message names the outermost member that is
  // missing.
  if (!feature.IsObject()) return "not a feature object";
  if (!feature["properties"].IsObject()) return "no \"properties\" object";
  // A name that is present but not a string, such as 12, passes here; null does not.
  const JsonItem name = feature["properties"]["name"];
  if (!name || name.IsNull()) return "no \"name\" property";
  if (!feature["geometry"].IsObject()) return "no \"geometry\" object";
  if (!std::holds_alternative<std::string>(feature.At("geometry/type").Value())) return "no geometry \"type\" string";
  return std::nullopt;
}

}  // namespace

// One run of ImportFeatures: where in the file it is, for messages, and the
// (name, type) of every feature the layer holds, for the duplicate check.
class GeoJSONLayer::Import {
 public:
  // Starting from the features already in the layer is what keeps a repeated import from adding
  // them a second time.
  Import(std::string file, const std::vector<engine::Ref<Feature>>& features) : _file(std::move(file)) {
    for (const auto& feature : features)
      if (feature) Add(*feature);
  }

  // The key is the pair, so a point and a polygon may share a name, while two points may not.
  void Add(const Feature& feature) { _known.emplace(feature.Name(), feature.Type()); }
  bool Holds(const std::optional<std::string>& name, FeatureType type) const { return _known.contains({name, type}); }

  void SetIndex(std::size_t index) { _index = index; }
  void Skip(const std::string& problem) const {
    engine::LogError("GeoJSONLayer : " + _file + ", features[" + std::to_string(_index) + "]: " + problem +
                     "; feature skipped");
  }

 private:
  std::string _file;
  std::size_t _index = 0;
  std::set<std::pair<std::optional<std::string>, FeatureType>> _known;
};

std::string GeoJSONLayer::FileLabel() const {
  // Needs _jsonFile to be set. The label falls back from the file's path to its name and then to
  // the layer's own name.
  if (!_jsonFile->path().empty()) return _jsonFile->path();
  return _jsonFile->name().empty() ? name() : _jsonFile->name();
}

void GeoJSONLayer::ImportFeatures() { ImportFeatures(nullptr); }

GeoJSONLayer::ImportSummary GeoJSONLayer::ImportFeatures(const ImportProgress& progress) {
  ImportSummary summary;
  if (!_jsonFile) {
    engine::LogError("GeoJSONLayer : " + name() + " has no GeoJSON file to import");
    return summary;
  }
  const std::string file = FileLabel();
  JsonItem root;
  // A parse error ends the run before the layer is touched, and the summary keeps fileRead false.
  try {
    root = JsonItem::Parse(_jsonFile->text());
  } catch (const engine::geo::JsonParseError& error) {
    engine::LogError("GeoJSONLayer : " + file + " is not valid JSON: " + error.what());
    return summary;
  }
  const JsonItem features = root["features"];
  if (!features.IsArray()) {
    engine::LogError("GeoJSONLayer : " + file + " has no \"features\" array; nothing imported");
    return summary;
  }
  // Set before the loop, so an empty "features" array counts as a file that was read, unlike the
  // early returns above.
  summary.fileRead = true;
  summary.features = features.size();
  // The count of new features is the growth of the list: 3 before and 7 after gives 4, with
  // duplicates and skipped features left out.
  const std::size_t before = _features.size();
  Import import(file, _features);
  std::size_t index = 0;
  for (const JsonItem& feature : features.Items()) {
    import.SetIndex(index);
    // DrawFeature relies on these members being there, so the check has to come first.
    if (auto missing = MissingMember(feature)) {
      import.Skip(*missing);
    } else {
      DrawFeature(feature, import);
    }
    // Raised before the callback, so progress runs from 1 to the total, and skipped features count
    // as read.
    ++index;
    if (progress) progress(index, features.size());
  }
  summary.imported = _features.size() - before;
  return summary;
}

void GeoJSONLayer::DrawFeature(const JsonItem& feature, Import& import) {
  // The duplicate check comes before any object is made, so a duplicate leaves no unused asset
  // behind.
  if (FeatureExists(feature, import)) return;
  const FeatureType type = GeoJSON::GetFeatureType(feature);
  const JsonItem coordinates = feature.At("geometry/coordinates");
  const JsonItem properties = feature["properties"];
  switch (type) {
    case FeatureType::POINT:
      return CreateFeature<Point>(coordinates, 0, properties, import);
    case FeatureType::LINESTRING:
      return CreateFeature<LineString>(coordinates, 1, properties, import);
    case FeatureType::POLYGON:
      return CreateFeature<Polygon>(coordinates, 2, properties, import);
    case FeatureType::MULTIPOINT:
    case FeatureType::MULTILINESTRING:
    case FeatureType::MULTIPOLYGON:
      engine::LogError("Multi parts features not supported for now");
      return;
    case FeatureType::NONE:
      return;  // the type error is written already
  }
}

bool GeoJSONLayer::FeatureExists(const JsonItem& feature, const Import& import) const {
  const std::optional<std::string> name = GeoJSON::GetFeatureName(feature);
  const FeatureType type = GeoJSON::GetFeatureType(feature);
  // Names that are not strings compare as equal empty optionals, so the type alone tells such
  // features apart.
  if (!import.Holds(name, type)) return false;
  engine::Log("GeoJSONLayer : Feature " + name.value_or("") + " (" + MemberName(type) + ") already exists");
  return true;
}

template <class T>
void GeoJSONLayer::CreateFeature(const JsonItem& coordinates, int depth, const JsonItem& properties, Import& import) {
  // Indexed by depth, so a deeper nesting than 2 would need another text here.
  static constexpr const char* kPositions[] = {"a position [longitude, latitude]", "a list of positions",
                                               "a list of rings of positions"};
  // A failure halfway can leave some numbers in this list. They are dropped with it, and no
  // feature has been created by then.
  std::vector<double> points;
  if (!AppendPositions(coordinates, depth, points))
    return import.Skip("its \"coordinates\" are not " + std::string(kPositions[depth]));
  FeatureProperties values = GeoJSON::GetPropertiesDictionary(properties);
  // The asset gets an empty name when the property does not read as a string.
  engine::Ref<T> feature = DataObject::Create<T>(properties["name"].As<std::string>().value_or(""));
  // Init has to run before the feature is recorded with the import, because the geometry type used
  // in the duplicate key is set there.
  feature->Init(std::move(points), std::move(values));
  _features.emplace_back(feature);
  import.Add(*feature);
}

void GeoJSONLayer::ClearFeatures() {
  // The list is emptied first and the loop runs over the old contents, so the layer no longer
  // refers to a feature while it is being deleted.
  for (const auto& feature : std::exchange(_features, {}))
    if (feature) DataObject::Delete(*feature);
}

void GeoJSONLayer::DrawAllFeatures() {
  // Removing the null references first lets the loop below call Draw without a test.
  std::erase_if(_features, [](const engine::Ref<Feature>& feature) { return !feature; });
  for (const auto& feature : _features) feature->Draw();
}

void GeoJSONLayer::SetVisibility(bool visibility) {
  // Null entries can still be here, since they are removed only when the layer is drawn.
  for (const auto& feature : _features)
    if (feature) feature->SetIsVisible(visibility);
}

std::vector<engine::Vector2> GeoJSONLayer::GetAllCoordinates() const {
  std::vector<engine::Vector2> positions;
  for (const auto& feature : _features) {
    if (!feature) continue;
    const std::vector<double>& points = feature->Coordinates();
    // Takes the numbers in pairs: four numbers give positions at 0 and 2. Testing i + 1 leaves out
    // an odd last number and also holds for an empty list, where size() - 1 would wrap around.
    for (std::size_t i = 0; i + 1 < points.size(); i += 2)
      positions.emplace_back(static_cast<float>(points[i]), static_cast<float>(points[i + 1]));
  }
  return positions;
}

namespace {

// An author may drop a GeoJSON file into a tour with a layer that names it
// and no features: the layer imports them when the tour opens.
const bool importsOnOpen = engine::RegisterOpenedHook([](engine::AssetStore& store) {
  // A list with entries, even null ones, is not empty, so such a layer is left as it is.
  for (GeoJSONLayer* layer : store.FindAll<GeoJSONLayer>())
    if (store.IsStored(*layer) && layer->_jsonFile && layer->_features.empty()) layer->ImportFeatures();
});

}  // namespace

}  // namespace promenade

using promenade::GeoJSONLayer;
// The cast selects the overload without arguments; the bare name would be ambiguous.
REFLECT_CLASS(GeoJSONLayer, promenade::DataObject)
    .field("_jsonFile", &GeoJSONLayer::_jsonFile)
    .field("_features", &GeoJSONLayer::_features)
    .method("ImportFeatures", static_cast<void (GeoJSONLayer::*)()>(&GeoJSONLayer::ImportFeatures))
    .method("ClearFeatures", &GeoJSONLayer::ClearFeatures)
    .method("DrawAllFeatures", &GeoJSONLayer::DrawAllFeatures)
    .method("SetVisibility", &GeoJSONLayer::SetVisibility);
