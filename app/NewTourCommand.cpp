/*
 * Writes a complete starter tour into a new folder and removes the folder again if any step fails.
 * RunNewTourCommand checks the folder and the input files, then hands the parsed Options to a
 * StarterTour, whose Write runs the steps in a fixed order: tour.json, map layer, table import,
 * places, placeholder panoramas, quiz, demo walk, README. The steps share state through members:
 * the layer fixes where the places start, the import produces the asset file the places are read
 * from, and the later steps work from that list of places. Without a table the built-in one is
 * used, and the ids, titles and questions in it, in the quiz assets and in the walk have to agree.
 * Problems found in the input are printed and returned as a status, while failed writes travel as
 * exceptions up to RunNewTourCommand.
 */
#include "app/NewTourCommand.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/ImportCommand.h"
#include "app/OutputFile.h"
#include "app/PlaceholderFace.h"
#include "engine/reflect/Json.h"
#include "engine/render/ImageCodec.h"
#include "engine/ui/Font.h"

namespace promenade {

namespace {

namespace fs = std::filesystem;
using engine::Json;

constexpr std::string_view kUsage =
    "Usage: promenade new <folder> [--from-csv table.csv] [--geojson file.geojson] [--culture NAME] [--delimiter CHAR]\n"
    "\n"
    "Writes a starter tour into a new folder: two places with placeholder panoramas, a hotspot\n"
    "with a text, a quiz, French and English, a map layer, its demo walk and a README saying\n"
    "what to replace. It validates and plays as it is.\n"
    "\n"
    "Options:\n"
    "  --from-csv FILE   the places and contents from this table (docs/import.md) instead of the starter's\n"
    "  --geojson FILE    this GeoJSON file as the map layer instead of the starter's streets\n"
    "  --culture NAME    with --from-csv: the culture the table's numbers are written in\n"
    "  --delimiter CHAR  with --from-csv: the table's field separator\n";

// An empty table or geojson path means the option was not given, and the starter's own content
// stands in for it.
struct Options {
  fs::path folder;
  fs::path table;
  fs::path geojson;
  std::vector<std::string> importOptions;  // passed on to the import of the table
};

// The faces of a cube panorama, in the order the tour format lists them.
constexpr std::array<std::string_view, 6> kFaces = {"front", "right", "back", "left", "top", "bottom"};

// One set becomes six pictures and one record in the panorama's faces. A null label leaves the
// blend slider's name out of that record.
struct FaceSet {
  std::string name;  // the files' prefix ("day"), empty for a panorama of one set
  Json label;        // the blend slider's name for it, per language
  engine::Color colour;
};

// What the later steps need to know of a POI record, gathered by ReadPlaces after it has filled in
// a missing panorama or position.
struct Place {
  std::string id;
  std::string title;  // in French, as the panorama screen first shows it
  double longitude = 0, latitude = 0;
  bool hasPanorama = false;  // the table attached one
};

// The starter's own content, in the table an author edits.
constexpr std::string_view kStarterTable =
    "id,type,index,title_fr,title_en,adult_text_fr,adult_text_en,asset_fr,asset_en,pan,tilt,longitude,latitude,locked\n"
    "place-1,POI,1,Premier lieu,First place,Le texte du premier lieu.,The first place's text.,@pano-place-1,,10,0,"
    "{lon1},{lat1},\n"
    "place-2,POI,2,Deuxième lieu,Second place,Le texte du deuxième lieu.,The second place's text.,@pano-place-2,,0,0,"
    "{lon2},{lat2},\n"
    "detail-1,HOTSPOT,,Un détail,A detail,Ce que le détail montre.,What the detail shows.,@group-detail-1,,20,5,,,\n"
    "text-1,TEXT,,À propos du détail,About the detail,Le texte que le lecteur affiche.,The text the reader shows.,,,,,,,\n"
    "quiz-1,GAME,1,Le quiz,The quiz,,,@quiz-fr,@quiz-en,,,,,yes\n";

// Position of the first place when no GeoJSON file gives another. The second stands kPlaceSpacing
// further east, at 2.353.
constexpr double kStartLongitude = 2.351, kStartLatitude = 48.8566;
constexpr double kPlaceSpacing = 0.002;  // about 150 m: each place its own arrival

// An option that takes a value consumes the next argument whatever it looks like, so "--delimiter
// -" works. An option left last without its value matches none of the value branches and, as it
// starts with a dash, ends up as a problem, and so does a second folder name.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& problem) {
  Options options;
  for (int i = 0; i < argc; ++i) {
    const std::string_view argument = argv[i];
    const bool hasValue = i + 1 < argc;
    if (argument == "--from-csv" && hasValue) {
      options.table = argv[++i];
    } else if (argument == "--geojson" && hasValue) {
      options.geojson = argv[++i];
    } else if ((argument == "--culture" || argument == "--delimiter") && hasValue) {
      // Name and value go in as a pair, in the form the import's own command line takes them.
      options.importOptions.insert(options.importOptions.end(), {std::string(argument), argv[++i]});
    } else if (options.folder.empty() && !argument.starts_with('-')) {
      options.folder = argument;
    } else {
      problem = ArgumentProblem(argument, {"--from-csv", "--geojson", "--culture", "--delimiter"});
      return std::nullopt;
    }
  }
  // Checked after the loop because the options may come in any order: --culture can stand before
  // --from-csv. When both checks fail, the second message is the one reported.
  if (options.folder.empty()) problem = "name the folder to write the tour in";
  if (!options.importOptions.empty() && options.table.empty()) problem = "--culture and --delimiter go with --from-csv";
  if (!problem.empty()) return std::nullopt;
  return options;
}

// Creates the folders on the way to the file, so callers need not. A failed write is thrown, which
// ends Write and leads RunNewTourCommand to remove the folder.
void WriteText(const fs::path& file, std::string_view text) {
  fs::create_directories(file.parent_path());
  if (std::string problem = ReplaceFile(file, text); !problem.empty()) throw std::runtime_error(problem);
}

// On one line, with a space after each comma and colon, as authors write it.
std::string Inline(const Json& value) {
  // The text starts as the opening bracket alone, so a length above 1 means a member is already
  // there and a comma is due. An empty object comes out as {} and, in the same way below, an empty
  // array as [].
  if (value.is_object()) {
    std::string text = "{";
    for (const auto& [key, member] : value.items()) text += (text.size() > 1 ? ", " : "") + engine::DumpJson(key) + ": " + Inline(member);
    return text + "}";
  }
  if (value.is_array()) {
    std::string text = "[";
    for (const auto& member : value) text += (text.size() > 1 ? ", " : "") + Inline(member);
    return text + "]";
  }
  return engine::DumpJson(value);
}

// A list of assets, one asset a line, and a list of records in one (face
// sets, answers, questions) one record a line: few lines, each one thing.
std::string AssetLines(const Json& assets) {
  // Needs at least one asset, because the closing bracket is written along with the last one.
  // WritePanoramas skips the call when it has none.
  std::string text = "[";
  for (std::size_t i = 0; i < assets.size(); ++i) {
    std::string line = i ? " {" : "{";
    bool first = true;
    for (const auto& [key, value] : assets[i].items()) {
      line += (first ? "" : ", ") + engine::DumpJson(key) + ": ";
      first = false;
      // The first element decides for the whole list. Objects with a $ref are mere references and
      // stay on the asset's line, as in _contentList, while face sets and quiz items get a line
      // each.
      const bool records = value.is_array() && !value.empty() && value[0].is_object() && !value[0].contains("$ref");
      if (!records) {
        line += Inline(value);
        continue;
      }
      line += "[";
      for (std::size_t r = 0; r < value.size(); ++r) line += (r ? ",\n   " : "\n   ") + Inline(value[r]);
      line += "]";
    }
    text += line + "}" + (i + 1 < assets.size() ? ",\n" : "]\n");
  }
  return text;
}

// Used for values stored as JSON numbers, where sums such as a start plus a spacing would
// otherwise show binary noise in the file. 2.35112345678 becomes 2.3511235.
double Rounded(double degrees) { return std::round(degrees * 1e7) / 1e7; }

// Degrees to a seventh decimal (about a centimetre), without the float's tail.
std::string Number(double value) {
  // Zeros are cut from the end only as far as the decimal point, so those of the whole part
  // survive: 2.351 prints as 2.3510000 and becomes 2.351, and 10 prints as 10.0000000, becomes
  // "10." and then 10.
  char text[32];
  std::snprintf(text, sizeof text, "%.7f", value);
  std::string number = text;
  number.erase(number.find_last_not_of('0') + 1);
  if (number.back() == '.') number.pop_back();
  return number;
}

// One key a line.
std::string ObjectLines(const Json& object) {
  // The closing brace comes with the last key, so the object must have at least one.
  std::string text = "{";
  std::size_t i = 0;
  for (const auto& [key, value] : object.items()) {
    text += (i ? " " : "") + engine::DumpJson(key) + ": " + Inline(value);
    text += ++i < object.size() ? ",\n" : "}\n";
  }
  return text;
}

// Where the places go: the GeoJSON layer's middle when there is one, else a square in Paris.
std::pair<double, double> StartOf(const Json& geojson) {
  // The bounds start inside out, so the first position found sets all four. If none is found
  // minLon stays above maxLon, which is the test for falling back to the default start.
  double minLon = 180, maxLon = -180, minLat = 90, maxLat = -90;
  // Walks the whole document without regard to geometry types: an array that begins with two
  // numbers is taken as a longitude and a latitude, and a third number, the altitude, is ignored.
  // Other arrays and objects are searched member by member. The lambda receives itself as an
  // argument because it cannot name itself.
  auto visit = [&](auto& self, const Json& value) -> void {
    if (value.is_array() && value.size() >= 2 && value[0].is_number() && value[1].is_number()) {
      minLon = std::min(minLon, value[0].get<double>()), maxLon = std::max(maxLon, value[0].get<double>());
      minLat = std::min(minLat, value[1].get<double>()), maxLat = std::max(maxLat, value[1].get<double>());
    } else if (value.is_structured()) {
      for (const auto& member : value) self(self, member);
    }
  };
  visit(visit, geojson);
  if (minLon > maxLon) return {kStartLongitude, kStartLatitude};
  // Half a spacing is taken off so that the starter's two places lie on either side of the middle.
  // A layer from 2.30 to 2.40 has its middle at 2.35, which puts the places at 2.349 and 2.351.
  return {Rounded((minLon + maxLon) / 2 - kPlaceSpacing / 2), Rounded((minLat + maxLat) / 2)};
}

// Drawn relative to the first place. The street rises 0.0006 in latitude over 0.003 in longitude,
// so it passes through offset (0, 0) and through (0.002, 0.0004), where ImportTable puts the
// second place. Moving that place means moving the line too. The square around the first place
// repeats its first corner at the end, as a GeoJSON ring must.
Json StarterStreets(double longitude, double latitude) {
  auto at = [&](double dLon, double dLat) { return Json::array({longitude + dLon, latitude + dLat}); };
  return {{"type", "FeatureCollection"},
          {"features",
           {{{"type", "Feature"},
             {"properties", {{"name", "Rue des deux lieux"}}},
             {"geometry", {{"type", "LineString"}, {"coordinates", {at(-0.0005, -0.0001), at(0.0025, 0.0005)}}}}},
            {{"type", "Feature"},
             {"properties", {{"name", "Place du premier lieu"}}},
             {"geometry",
              {{"type", "Polygon"},
               {"coordinates",
                {{at(-0.0003, -0.0002), at(0.0003, -0.0002), at(0.0003, 0.0002), at(-0.0003, 0.0002),
                  at(-0.0003, -0.0002)}}}}}}}}};
}

// Made for a single call of Write, since the steps build on members that earlier steps set. The
// two streams are held by reference and must outlive the object.
class StarterTour {
 public:
  StarterTour(Options options, std::ostream& out, std::ostream& err)
      : _options(std::move(options)), _folder(_options.folder), _out(out), _err(err) {}

  // 0, or 1 with the reason on the error output.
  int Write();

 private:
  // These three return false after printing their reason. The steps after them report failure by
  // throwing.
  bool WriteLayer();
  bool ImportTable();
  bool ReadPlaces();
  void WritePanoramas();
  void WriteFaces(const Place& place, const std::vector<FaceSet>& sets);
  void WriteGames();
  void WriteScenario();
  void WriteReadme();
  fs::path Tour(std::string_view relative) const { return _folder / relative; }
  // Depends on the table alone: with --geojson but no --from-csv the starter's places, quiz and
  // full walk are still written, set down on the given layer.
  bool starter() const { return _options.table.empty(); }

  // Must stay declared before _folder. The constructor moves its argument into _options and then
  // initialises _folder from it, and members are initialised in the order of their declaration.
  Options _options;
  fs::path _folder;
  std::ostream& _out;
  std::ostream& _err;
  std::string _name;
  // Id of the layer asset. WriteLayer replaces it with the GeoJSON file's stem.
  std::string _layerId = "streets";
  std::string _tablePath;   // tour-relative
  std::string _assetsPath;  // the import's output, tour-relative
  // Where the first place goes. WriteLayer may move it, so it must run before ImportTable and
  // ReadPlaces use it.
  double _longitude = kStartLongitude, _latitude = kStartLatitude;
  // In the order of their index, which is also the order in which the walk visits them.
  std::vector<Place> _places;
  // Remarks for the author that do not stop the command. They are printed at the end, when the
  // tour has been written.
  std::vector<std::string> _notes;
};

int StarterTour::Write() {
  // The tour takes the folder's last name. "tours/paris/" and "." both normalise to a path that
  // ends in a separator and so has an empty filename. The next line then takes the name from the
  // parent path, "paris" in the first case.
  _name = fs::absolute(_folder).lexically_normal().filename().string();
  if (_name.empty()) _name = fs::absolute(_folder).lexically_normal().parent_path().filename().string();
  // This first write also creates the tour folder, which ImportTable's copy_file does not do for
  // itself.
  WriteText(Tour("tour.json"), ObjectLines({{"name", _name},
                                            {"languages", {"FRENCH", "ENGLISH"}},
                                            {"demo", {{"scenario", "scenarios/demo.json"}}},
                                            {"look", {{"title", {{"FRENCH", _name}, {"ENGLISH", _name}}}}}}));
  // The order matters: WriteLayer settles the start position that the other two use, and
  // ImportTable writes the asset file that ReadPlaces opens. The first failure skips the rest.
  if (!WriteLayer() || !ImportTable() || !ReadPlaces()) return 1;
  WritePanoramas();
  if (starter()) WriteGames();
  WriteScenario();
  WriteReadme();
  _out << "Wrote the tour \"" << _name << "\" in " << _folder.string() << ": " << _places.size()
       << " places on placeholder panoramas.\n";
  for (const std::string& note : _notes) _out << "  " << note << "\n";
  _out << "Play it:      promenade run " << _folder.string() << "\n"
       << "Check it:     promenade validate " << _folder.string() << "\n"
       << "Its walk:     promenade demo " << _folder.string() << " -o shots\n"
       << "What to replace: " << (_folder / "README.md").string() << "\n";
  return 0;
}

bool StarterTour::WriteLayer() {
  Json geojson;
  if (!_options.geojson.empty()) {
    std::ifstream in(_options.geojson, std::ios::binary);
    // Parsed without exceptions: an unreadable or malformed file gives a discarded value, which
    // the next line reports in terms of the file's name.
    geojson = Json::parse(in, nullptr, false);
    if (geojson.is_discarded() || !geojson.is_object()) {
      _err << "promenade new: " << _options.geojson.string() << " is not a GeoJSON file\n";
      return false;
    }
    // The standard app's own layer of markers is "places".
    _layerId = _options.geojson.stem() == "places" ? "places-map" : _options.geojson.stem().string();
    // copy_file does not create folders, so media has to exist first.
    fs::create_directories(Tour("media"));
    fs::copy_file(_options.geojson, Tour("media") / _options.geojson.filename());
    std::tie(_longitude, _latitude) = StartOf(geojson);
  } else {
    WriteText(Tour("media/streets.geojson"), engine::DumpJson(StarterStreets(_longitude, _latitude)) + "\n");
  }
  // Has to be the name the branch above wrote under media, since the layer asset finds its data
  // through it.
  const std::string file = "media/" + (_options.geojson.empty() ? std::string("streets.geojson")
                                                                 : _options.geojson.filename().string());
  WriteText(Tour("assets/map.json"),
            AssetLines(Json::array({{{"$class", "GeoJSONLayer"}, {"$id", _layerId}, {"_jsonFile", {{"$file", file}}}}})));
  return true;
}

// The table, copied into the tour (or the starter's), imported into assets/.
bool StarterTour::ImportTable() {
  const fs::path table = _folder / (starter() ? fs::path("places.csv") : _options.table.filename());
  _tablePath = table.lexically_relative(_folder).generic_string();
  if (starter()) {
    std::string text(kStarterTable);
    // Replaces the first occurrence of a marker. Each marker stands once in the starter table, and
    // one that is missing would make replace throw.
    auto put = [&](std::string_view key, double value) { text.replace(text.find(key), key.size(), Number(value)); };
    // With the default start this gives 2.351, 48.8566 for the first place and 2.353, 48.857 for
    // the second.
    put("{lon1}", _longitude), put("{lat1}", _latitude), put("{lon2}", _longitude + kPlaceSpacing),
        put("{lat2}", _latitude + 0.0004);
    WriteText(table, text);
  } else {
    fs::copy_file(_options.table, table);
  }
  // The import names its output after the table, so visits.csv gives assets/visits.json. The next
  // steps read that file by this name.
  _assetsPath = "assets/" + table.stem().string() + ".json";
  std::vector<std::string> arguments = {table.string(), "--tour", _folder.string()};
  arguments.insert(arguments.end(), _options.importOptions.begin(), _options.importOptions.end());
  // The pointers lead into the strings of arguments, which must not change until RunImport
  // returns. The list starts with the table, without a command name, as RunImport expects.
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  const int status = app::RunImport(static_cast<int>(argv.size()), argv.data());
  // Status 2 or no output leaves nothing to go on with. Another non-zero status with the file
  // present means that part of the records came through, so the tour is still written and a note
  // tells the author.
  if (status == 2 || !fs::exists(Tour(_assetsPath))) {
    _err << "promenade new: the table " << _options.table.string() << " could not be imported (see above)\n";
    return false;
  }
  if (status != 0) _notes.push_back("Some records of the table were skipped (see above): mend them and import it again.");
  return true;
}

// The table's places by index; those without a panorama get a placeholder,
// those without a position one beside the others, set by hand in the
// import's output so that importing again keeps them.
bool StarterTour::ReadPlaces() {
  std::ifstream in(Tour(_assetsPath));
  Json assets = Json::parse(in, nullptr, false);
  // Pointers into assets, so that what the loop below sets is saved with the document. No record
  // may be added to or removed from assets while they are in use.
  std::vector<Json*> pois;
  for (Json& asset : assets)
    if (asset.value("type", "") == "POI") pois.push_back(&asset);
  if (pois.empty()) {
    _err << "promenade new: the table " << _options.table.string() << " holds no place (a record of type POI)\n";
    return false;
  }
  // Sorts the pointers and not the records, so the asset file keeps its order. A record without an
  // index counts as 0, and equal indexes stay in the order of the file.
  std::stable_sort(pois.begin(), pois.end(), [](const Json* a, const Json* b) { return a->value("index", 0) < b->value("index", 0); });
  for (Json* poi : pois) {
    Place place;
    place.id = (*poi)["$id"].get<std::string>();
    if (poi->contains("_localizedTitle") && (*poi)["_localizedTitle"].value("FRENCH", Json()).is_string())
      place.title = (*poi)["_localizedTitle"]["FRENCH"].get<std::string>();
    const Json asset = poi->contains("_localizedAsset") ? (*poi)["_localizedAsset"].value("FRENCH", Json()) : Json();
    // The French asset alone decides. The starter's rows do name panoramas, but this command still
    // has to make them, so for the starter this stays false.
    place.hasPanorama = !asset.is_null() && !starter();
    // The id must be the one WritePanoramas gives the placeholder, "pano-" and the place's id.
    if (!asset.is_object()) (*poi)["_localizedAsset"]["FRENCH"] = {{"$ref", "pano-" + place.id}};
    // Longitude comes first, as in GeoJSON. A missing pair reads as 0, 0, and both cases are
    // treated as no position.
    const Json coordinates = poi->value("coordinates", Json::array({0, 0}));
    place.longitude = Rounded(coordinates[0].get<double>()), place.latitude = Rounded(coordinates[1].get<double>());
    if (place.longitude == 0 && place.latitude == 0) {
      // The offset counts the places already read, with or without a position of their own. From
      // 2.351, a third place lacking one goes to 2.355.
      place.longitude = Rounded(_longitude + kPlaceSpacing * static_cast<double>(_places.size()));
      place.latitude = _latitude;
      (*poi)["coordinates"] = {place.longitude, place.latitude};
      _notes.push_back("The place \"" + place.id + "\" had no longitude and latitude: it stands at " +
                       Number(place.longitude) + ", " + Number(place.latitude) + " until the table says where.");
    }
    _places.push_back(place);
  }
  WriteText(Tour(_assetsPath), engine::DumpJson(assets, 2) + "\n");
  return true;
}

// Makes one panorama asset, with its pictures, for each place that has none of its own.
void StarterTour::WritePanoramas() {
  Json panoramas = Json::array();
  for (std::size_t i = 0; i < _places.size(); ++i) {
    const Place& place = _places[i];
    if (place.hasPanorama) continue;
    // Four tints in turn by the place's rank, running from blue towards red: the first is 0.25,
    // 0.45, 0.75, the second 0.375, 0.45, 0.625, and the fifth is like the first again.
    const float hue = static_cast<float>(i % 4) / 4;
    const engine::Color light{0.25f + 0.5f * hue, 0.45f, 0.75f - 0.5f * hue, 1};
    std::vector<FaceSet> sets = {{"", Json(), light}};
    if (starter() && i == 0)
      sets = {{"day", {{"FRENCH", "Jour"}, {"ENGLISH", "Day"}}, light},
              {"night", {{"FRENCH", "Nuit"}, {"ENGLISH", "Night"}}, {light.r * 0.4f, light.g * 0.4f, light.b * 0.6f, 1}}};
    // The pictures and the $file entries built below follow the same naming:
    // media/place-1/day-front.png for a named set, media/place-2/front.png for a single one.
    // Change both together.
    WriteFaces(place, sets);
    Json faces = Json::array();
    for (const FaceSet& set : sets) {
      Json faceSet = Json::object();
      for (std::string_view face : kFaces)
        faceSet[std::string(face)] = {{"$file", "media/" + place.id + "/" + (set.name.empty() ? "" : set.name + "-") +
                                                   std::string(face) + ".png"}};
      // The starter's hotspot is listed in the day set and in the night set, so each of them has
      // it.
      faceSet["hotspots"] = starter() && i == 0 ? Json::array({{{"$ref", "detail-1"}}}) : Json::array();
      if (!set.label.is_null()) faceSet["_localizedLabel"] = set.label;
      faces.push_back(faceSet);
    }
    Json panorama = {{"$class", "Panorama"}, {"$id", "pano-" + place.id}};
    if (sets.size() > 1) panorama["canBlend"] = true;
    panorama["faces"] = faces;
    panoramas.push_back(panorama);
  }
  // When the table attached a panorama to each place, no file is written.
  if (!panoramas.empty()) WriteText(Tour("assets/panoramas.json"), AssetLines(panoramas));
}

void StarterTour::WriteFaces(const Place& place, const std::vector<FaceSet>& sets) {
  const engine::ui::Font font(engine::ui::Font::DefaultFontPath());
  // Made here because the pictures are not written through WriteText, which would create the
  // folder.
  fs::create_directories(Tour("media") / place.id);
  for (const FaceSet& set : sets)
    for (std::string_view face : kFaces) {
      const std::string file = place.id + "/" + (set.name.empty() ? "" : set.name + "-") + std::string(face) + ".png";
      // The picture carries the place's title, or its id when it has none, with the face and the
      // file's path, so the author can see on screen which file to replace.
      engine::WritePng(Tour("media") / file,
                       app::PlaceholderFace(font, {place.title.empty() ? place.id : place.title, std::string(face), "media/" + file},
                                            set.colour));
    }
}

// The hotspot's group (its text and the quiz) and the quiz in both languages.
void StarterTour::WriteGames() {
  // Shared by both quizzes as the prefab of their answers.
  const Json answer = {{"$prefab", "app:prefabs/quiz-answer.json"}};
  // A wrong answer leaves isCorrectAnswer out: false is its default.
  auto item = [](std::string label, bool right, std::string feedback) {
    Json choice = {{"label", std::move(label)}};
    if (right) choice["isCorrectAnswer"] = true;
    choice["feedback"] = std::move(feedback);
    return choice;
  };
  // One question, then the one after it.
  auto quiz = [&](std::string id, std::string first, Json answers, std::string second, Json nextAnswers) {
    // The first question sits in the asset's own fields and the second in moreQuestions, which is
    // a list and can take further ones.
    return Json{{"$class", "QuizGame"},
                {"$id", std::move(id)},
                {"itemPrefab", answer},
                {"question", std::move(first)},
                {"items", std::move(answers)},
                {"moreQuestions", {{{"question", std::move(second)}, {"items", std::move(nextAnswers)}}}}};
  };
  // The ids are those the starter table refers to: group-detail-1 from the detail-1 row, quiz-fr
  // and quiz-en from quiz-1. The walk quotes the English questions and expects the score to rise
  // with each answer it taps, so a change here has to be matched in WriteScenario.
  const Json assets = Json::array(
      {{{"$class", "ContentGroup"},
        {"$id", "group-detail-1"},
        {"mainContentType", "TEXT"},
        {"_contentList", {{{"$ref", "text-1"}}, {{"$ref", "quiz-1"}}}}},
       quiz("quiz-fr", "Combien de lieux compte ce tour ?", {item("Deux", true, "Oui, deux lieux."), item("Trois", false, "Non, deux.")},
            "Dans quelle langue est ce texte ?",
            {item("En français", true, "Oui !"), item("En anglais", false, "Non, en français.")}),
       quiz("quiz-en", "How many places has this tour?", {item("Two", true, "Yes, two places."), item("Three", false, "No, two.")},
            "What language is this text in?", {item("English", true, "Yes!"), item("French", false, "No, English.")})});
  WriteText(Tour("assets/games.json"), AssetLines(assets));
}

// This and the three helpers below build the pieces of the walk's steps as JSON. Text is a target
// for Expect, while Expect, Tap and Seconds each give a whole step.
Json Expect(Json target, std::string field, Json equals) {
  return {{"expect", {{"target", std::move(target)}, {"field", std::move(field)}, {"equals", std::move(equals)}}}};
}
Json Text(const std::string& path) { return {{"$object", path}, {"$component", "Text"}}; }
// Returns a plain object, so a caller can still add a label to it, as the hotspot step does.
Json Tap(const std::string& path) { return {{"tap", {{"at", {{"$object", path}}}}}}; }
Json Seconds(double seconds) { return {{"seconds", seconds}}; }

// The walk `promenade demo` plays: the map, each place reached, and for the
// starter's content its hotspot, its text, English for a child and the quiz
// that opens the second place.
void StarterTour::WriteScenario() {
  Json steps = Json::array();
  // At the frame step written below, a sixtieth of a second, 30 frames make half a second.
  steps.push_back({{"label", "the map with every place"}, {"frames", 30}});
  steps.push_back({{"screenshot", "01-map.png"}});
  steps.push_back(Expect({{"$object", "Canvas/MapView"}, {"$component", "CanvasGroup"}}, "alpha", 1.0));
  steps.push_back(Expect(Text("Canvas/MapView/Safe/TopBar/Title"), "text", _name));
  for (std::size_t i = 0; i < _places.size(); ++i) {
    const Place& place = _places[i];
    // Moves the walk to the place's own coordinates. The steps that follow check that it has
    // become the closest one and, after a pause for the panorama to open, that its French title is
    // shown.
    steps.push_back({{"label", "at " + place.id + ": its panorama opens"}, {"location", {place.longitude, place.latitude}}});
    steps.push_back(Expect({{"$ref", "closest-poi"}}, "_value", {{"$ref", place.id}}));
    steps.push_back(Seconds(1.5));
    steps.push_back(Expect(Text("Canvas/PanoramaView/Safe/TopBar/Title"), "text", place.title));
    steps.push_back({{"screenshot", "place-" + place.id + ".png"}});
    if (starter() && i == 0) {
      steps.push_back(Expect({{"$object", "Canvas/PanoramaView/Safe/Blend"}, {"$component", "CanvasGroup"}}, "alpha", 1.0));
      Json hotspot = Tap("Panorama/HotSpots/HotSpot 1");
      hotspot["label"] = "the detail's hotspot";
      // Each tap is made on the view the previous one opened: hotspot, its text, the reader. The
      // reader and the hotspot view are then closed, so the Back tap below finds the panorama in
      // front.
      steps.insert(steps.end(), {hotspot, Seconds(0.6), Expect(Text("Canvas/HotspotView/Title"), "text", "Un détail"),
                                 Json{{"screenshot", "hotspot.png"}}, Tap("Canvas/HotspotView/Body/Contents/Read/Entry"),
                                 Seconds(0.5), Expect(Text("Canvas/ReaderView/Title"), "text", "À propos du détail"),
                                 Tap("Canvas/ReaderView/Back"), Tap("Canvas/HotspotView/Close"), Seconds(0.4)});
    }
    // Goes back to the map between places but not after the last. The starter's part below
    // therefore begins on the second place's panorama, where it finds the settings button and
    // expects "Second place".
    if (i + 1 < _places.size()) steps.insert(steps.end(), {Tap("Canvas/PanoramaView/Safe/TopBar/Back"), Seconds(0.5)});
  }
  if (starter()) {
    // Used for both questions. The expected scores, 1 / 2 and then 2 / 2, hold only if each tap
    // hits a right answer.
    const Json answer = Tap("Canvas/QuizView/Safe/Card/Answers/Answer");
    const Json second = {{"$object", "Canvas/PoiList/Safe/List/place-2"}, {"$component", "Button"}};
    // The table marks quiz-1 as locked. The walk expects it still locked after the first right
    // answer and unlocked after the second, and then place-2 to be selectable in the list of
    // places. It returns to place-1 first, because that is where it opens the quiz.
    steps.insert(steps.end(),
                 {Json{{"label", "English, for a child"}, {"tap", {{"at", {{"$object", "Canvas/PanoramaView/Safe/TopBar/Settings"}}}}}},
                  Seconds(0.4), Tap("Canvas/SettingsView/Safe/Card/Languages/ENGLISH"), Tap("Canvas/SettingsView/Safe/Card/Child"),
                  Tap("Canvas/SettingsView/Safe/Card/Done"), Seconds(0.4),
                  Expect(Text("Canvas/PanoramaView/Safe/TopBar/Title"), "text", "Second place"),
                  Tap("Canvas/PanoramaView/Safe/TopBar/Places"), Seconds(0.6),
                  Tap("Canvas/PoiList/Safe/List/place-1"), Seconds(1.2),
                  Json{{"label", "the quiz, two questions"}, {"tap", {{"at", {{"$object", "Canvas/PanoramaView/Safe/QuizButton"}}}}}},
                  Seconds(0.6), Expect(Text("Canvas/QuizView/Safe/Card/Question"), "text", "How many places has this tour?"),
                  Json{{"screenshot", "quiz.png"}}, answer, Seconds(0.3),
                  Expect(Text("Canvas/QuizView/Safe/Card/Score"), "text", "1 / 2"), Tap("Canvas/QuizView/Safe/Card/Continue"),
                  Seconds(0.3), Expect(Text("Canvas/QuizView/Safe/Card/Question"), "text", "What language is this text in?"),
                  Expect({{"$ref", "quiz-1"}}, "locked", true), answer, Seconds(0.3),
                  Expect(Text("Canvas/QuizView/Safe/Card/Score"), "text", "2 / 2"), Expect({{"$ref", "quiz-1"}}, "locked", false),
                  Tap("Canvas/QuizView/Safe/Card/Continue"), Seconds(0.5), Tap("Canvas/PanoramaView/Safe/TopBar/Places"),
                  Seconds(0.6), Expect(second, "interactable", true), Json{{"screenshot", "places.png"}}});
  }
  // The outer object is put together by hand so that each step takes one line of the file.
  std::string text = "{\n  \"frameStep\": 0.016666666666666666,\n  \"steps\": [\n";
  for (std::size_t i = 0; i < steps.size(); ++i)
    text += "    " + Inline(steps[i]) + (i + 1 < steps.size() ? ",\n" : "\n");
  WriteText(Tour("scenarios/demo.json"), text + "  ]\n}\n");
}

void StarterTour::WriteReadme() {
  // Lists the folders that hold placeholders. Places whose panorama came from the table have no
  // picture to replace.
  std::string places;
  for (const Place& place : _places)
    if (!place.hasPanorama) places += "   - `media/" + place.id + "/`: the panorama of \"" + (place.title.empty() ? place.id : place.title) + "\"\n";
  std::string text = "# " + _name + "\n\n"
      "A tour made with `promenade new`: it runs on the standard app (docs/demo-tour.md),\n"
      "so it holds content only. Play it with `promenade run " + _folder.filename().string() +
      "`, check it with\n`promenade validate`, and replay its walk with `promenade demo` (scenarios/demo.json).\n\n"
      "## What to replace\n\n"
      "- **The places and their texts**: `" + _tablePath + "`, one row a content (docs/import.md).\n"
      "   Edit it, then import it again: `promenade import " + _tablePath + "`. The import\n"
      "   updates `" + _assetsPath + "` and keeps what you set there by hand.\n"
      "   `longitude`, `latitude` are where a place is (its marker and where its\n"
      "   arrival is noticed); `pan`, `tilt` the view its panorama opens on, or where a\n"
      "   hotspot sits in its panorama.\n"
      "- **The panoramas**: each face is a placeholder that names the picture to put\n"
      "   in its place (six faces a set, front, right, back, left, top, bottom):\n" +
      places +
      "   Keep the file names, or change them in `assets/panoramas.json`. A panorama of\n"
      "   several face sets (day and night) shows a slider between them (`canBlend`).\n"
      "   The hotspots of a face set are listed in its `hotspots`.\n";
  // Left out for an author's table, as games.json is not written then.
  if (starter())
    text += "- **The hotspot's content and the quiz**: `assets/games.json`: the hotspot's\n"
            "   group (its text and its game) and the quiz, one asset a language, its first\n"
            "   question in `question` and `items`, the ones after it in `moreQuestions`.\n"
            "   A child plays the quiz of a place to open the next one.\n";
  text += "- **The map**: `assets/map.json` names the GeoJSON file drawn on the map\n"
          "   (`media/" + (_options.geojson.empty() ? std::string("streets.geojson") : _options.geojson.filename().string()) +
          "`); `promenade import media/file.geojson` makes its features editable.\n"
          "- **The name and the look**: `tour.json` (`name`, `languages`, `look`: title,\n"
          "   colours, the map's start view; docs/demo-tour.md, \"The look\").\n"
          "- **The walk**: `scenarios/demo.json` checks the starter's titles and taps; change\n"
          "   its expected texts with the content, so that `promenade demo` keeps passing.\n\n"
          "Promenade's docs/recipes.md tells how to add a place, a hotspot, a gallery, an audio commentary,\n"
          "a quiz, a map layer or a language; its docs/fields.md lists every field.\n";
  WriteText(Tour("README.md"), text);
}

// A path that does not exist or an empty folder is free to use. A plain file in its place counts
// as taken, and so does a folder that cannot be listed, since is_empty returns false on an error.
bool HoldsFiles(const fs::path& folder) {
  std::error_code error;
  return fs::exists(folder, error) && (!fs::is_directory(folder, error) || !fs::is_empty(folder, error));
}

}  // namespace

// Refusals made before anything is written return 2 and leave the disk as it was. From the call of
// Write on, a failure returns 1.
int RunNewTourCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
  return RunCommandLine("new", kUsage, argc, argv, out, err, ParseOptions, [&](const Options& options) {
    // This check is also what allows the remove_all below: the folder was missing or empty, so
    // what goes is what this run wrote, along with the folder itself.
    if (HoldsFiles(options.folder)) {
      err << "promenade new: " << options.folder.string() << " already holds files; name a new folder (nothing was written)\n";
      return 2;
    }
    // The import's output is assets/<table>.json, beside the starter's own files.
    const fs::path stem = options.table.stem();
    // Without a table the stem is empty and matches none of these.
    if (stem == "panoramas" || stem == "games" || stem == "map") {
      err << "promenade new: name the table otherwise than panoramas, games or map.csv: the starter writes "
          << "assets/" << stem.string() << ".json itself\n";
      return 2;
    }
    // An empty path is an option that was not given. The error code keeps a path that cannot be
    // examined from throwing, so it is reported as a missing file.
    for (const fs::path& input : {options.table, options.geojson}) {
      std::error_code error;
      if (!input.empty() && !fs::is_regular_file(input, error)) {
        err << "promenade new: no file " << input.string() << "\n";
        return 2;
      }
    }
    StarterTour tour(options, out, err);
    // Stays 1 when Write throws, so an exception leads to the same clean-up and exit code as a
    // failure that Write reports itself.
    int status = 1;
    try {
      status = tour.Write();
    } catch (const std::exception& error) {
      err << "promenade new: " << error.what() << "\n";
    }
    // A half-written tour would only mislead: the folder goes when it fails.
    if (status != 0) fs::remove_all(options.folder);
    return status;
  });
}

}  // namespace promenade
