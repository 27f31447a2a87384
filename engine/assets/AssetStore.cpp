/*
 * Turns a tour folder's JSON files into live objects for one World, and loads its scenes,
 * templates and media on request. Opening reads tour.json and its look first, then takes the data
 * files in order: expand the templates, create the assets, read their fields. References are
 * resolved after the last file, and only then are the opened hooks run. Scenes and prefabs go
 * through the same path resolving, reading and expansion before a SceneBuilder builds them, while
 * media come from loaders chosen by type and extension. Problems collect in one shared list, and
 * the outer calls log the part they added.
 */
#include "engine/assets/AssetStore.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include "engine/assets/DescribedClass.h"
#include "engine/assets/JsonExpander.h"
#include "engine/assets/MediaLoaders.h"
#include "engine/assets/OpenedHooks.h"
#include "engine/assets/SceneBuilder.h"
#include "engine/assets/TourPath.h"
#include "engine/assets/TourReader.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/Serializer.h"
#include "engine/scene/World.h"

namespace engine {

namespace fs = std::filesystem;
using Scope = reflect::ReadContext::Scope;

namespace {

// 64u << 20 is 67,108,864 bytes, and a file of exactly that size is still read. ReadDocument's
// message spells the limit out as 64 MiB, so the two have to change together.
constexpr std::uintmax_t kMaxTourFileBytes = 64u << 20;
constexpr const char* kTourFile = "tour.json";
constexpr const char* kStandardScene = "app:scenes/app.json";
constexpr const char* kStandardAssets = "app:assets";
constexpr const char* kStandardLook = "app:look.json";


// References as tour files write them: media by their file.
class TourWriteContext : public reflect::WriteContext {
 public:
  // Media are stored without an id, so a reference to one can only be written as its path. A null
  // target fails the cast and is left to the base class.
  Json WriteReference(const Object* target) override {
    if (const auto* media = dynamic_cast<const Media*>(target)) return Json{{"$file", media->path()}};
    return WriteContext::WriteReference(target);
  }
};

// Puts the separator before each part but the first: {"a", "b"} with ", " gives "a, b", and an
// empty list gives an empty string.
std::string Joined(const std::vector<std::string>& parts, const char* separator) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) text += (i ? separator : "") + parts[i];
  return text;
}

// The strings written as "$id": "..." in a text, read without parsing it.
std::vector<std::string> IdsInText(std::string_view text) {
  std::vector<std::string> ids;
  constexpr std::string_view kKey = "\"$id\"";
  // The search resumes one character after the last hit, whether or not that hit led to an id.
  for (std::size_t at = text.find(kKey); at != std::string_view::npos; at = text.find(kKey, at + 1)) {
    std::size_t i = at + kKey.size();
    auto skipBlanks = [&] {
      while (i < text.size() && std::string_view(" \t\r\n").find(text[i]) != std::string_view::npos) ++i;
    };
    skipBlanks();
    // Without a colon after it, "$id" is a value or a fragment rather than a key, so the scan
    // moves on. The same goes for a value that is not a string.
    if (i >= text.size() || text[i] != ':') continue;
    ++i;
    skipBlanks();
    if (i >= text.size() || text[i] != '"') continue;
    const std::size_t close = text.find('"', i + 1);
    // No quote is left in the text at this point, so no further "$id" can follow either.
    if (close == std::string_view::npos) break;
    std::string id(text.substr(i + 1, close - i - 1));
    // The ids keep the order of their first appearance, which is the order the message lists them
    // in; repeats and empty ids are dropped.
    if (!id.empty() && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(std::move(id));
  }
  return ids;
}

}  // namespace

// An asset that exists but whose fields are still unread. Apart from the file name and the index,
// it only points at things: the asset belongs to _stored, and the description and lines belong to
// the parsed document, which has to outlive this record.
struct AssetStore::PendingAsset {
  Object* asset;
  const reflect::ClassInfo* info;
  const Json* description;
  std::string file;
  const reflect::JsonLines* lines;
  std::optional<std::size_t> index;  // within a file holding a list of assets
};

AssetStore::AssetStore(World& world) : _world(world) {}
AssetStore::~AssetStore() = default;

AssetStore& AssetStore::Of(World& world) { return world.State<AssetStore>(); }

// Only appends. Logging is left to the outermost call through LogSince, so a helper that records a
// problem must not log it as well.
void AssetStore::Record(Problem problem) { _problems.push_back(std::move(problem)); }

// Finds the line and column of a JSON pointer in tour.json through the lines Open keeps in
// _dataLines. It logs its own problem, because Open has already logged its share by the time the
// hooks run.
void AssetStore::ReportInTourFile(std::string_view pointer, std::string message) {
  const std::size_t first = _problems.size();
  auto lines = _dataLines.find(kTourFile);
  const reflect::TextPlace place = lines == _dataLines.end() ? reflect::TextPlace{} : lines->second.PlaceOf(pointer);
  Record({kTourFile, place.line, std::string(pointer), std::move(message), place.column});
  LogSince(first);
}

// Callers pass the size of _problems noted on entry, so a call that starts with 5 problems and
// ends with 7 logs only numbers 5 and 6, counted from 0.
void AssetStore::LogSince(std::size_t first) {
  if (!_logProblems) return;
  for (std::size_t i = first; i < _problems.size(); ++i) LogError(_problems[i].ToString());
}

// Returns null only after recording a problem, so callers can skip the file without reporting it
// again. The size is checked before anything is read into memory.
std::unique_ptr<reflect::JsonDocument> AssetStore::ReadDocument(const std::string& path, const fs::path& file) {
  std::error_code error;
  auto size = fs::file_size(file, error);
  if (error || size > kMaxTourFileBytes) {
    Record({path, 0, "", error ? "cannot read the file: " + error.message() : "the file is larger than 64 MiB"});
    return nullptr;
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // This catches a file that could not be opened. An empty file sets the failure on the text
  // stream instead, so it goes on to the parser as an empty text.
  if (!in) {
    Record({path, 0, "", "cannot read the file"});
    return nullptr;
  }
  // A failed parse has to leave its problem as the last one in the list, since ExplainUnparsed
  // rewrites that entry.
  auto document = reflect::JsonDocument::Parse(text.str(), path, _problems);
  if (!document) ExplainUnparsed(text.str());
  return document ? std::make_unique<reflect::JsonDocument>(std::move(*document)) : nullptr;
}

// Extends the parser's message in place and remembers the ids found in the raw text. One syntax
// error would otherwise be followed by a missing-reference problem for each asset the file was to
// define.
void AssetStore::ExplainUnparsed(std::string_view text) {
  std::string& message = _problems.back().message;
  message = "the file did not parse, so nothing in it is read: " + message;
  const std::vector<std::string> ids = IdsInText(text);
  if (ids.empty()) return;
  message += "; references to the ids it holds are not reported:";
  for (std::size_t i = 0; i < ids.size(); ++i) message += (i ? ", \"" : " \"") + ids[i] + "\"";
  _unparsedIds.insert(ids.begin(), ids.end());
}

// Gives a problem with its place filled in and its message left empty for the caller. The field is
// appended to the asset's path as it is, so it must bring its own separator: "/3" and "/title"
// give "/3/title". An asset that no data file described gives an empty problem.
Problem AssetStore::PlaceOf(const Object& asset, std::string_view field) const {
  auto found = _places.find(&asset);
  if (found == _places.end()) return {};
  const auto& [file, path] = found->second;
  const std::string pointer = path + std::string(field);
  auto lines = _dataLines.find(file);
  const reflect::TextPlace place = lines == _dataLines.end() ? reflect::TextPlace{} : lines->second.PlaceOf(pointer);
  return {file, place.line, pointer, "", place.column};
}

// False means that nothing was opened: tour.json could not be resolved or parsed, or a tour is
// open already. Once tour.json has parsed the result is true, even when problems were recorded in
// it or in the data files.
bool AssetStore::Open(const fs::path& folder) {
  const std::size_t first = _problems.size();
  if (_open) {
    Record({kTourFile, 0, "", "a tour is already open in this World"});
    LogSince(first);
    return false;
  }
  _folder = folder;
  TourPath tourFile = ResolveTourPath(folder, kTourFile);
  std::unique_ptr<reflect::JsonDocument> tour;
  if (!tourFile) {
    Record({kTourFile, 0, "", tourFile.error});
  } else {
    tour = ReadDocument(kTourFile, tourFile.file);
  }
  if (!tour) {
    LogSince(first);
    return false;
  }
  // Set only after tour.json has parsed, so a failed attempt does not block a later one.
  _open = true;
  TourReader reader(*this, _problems);
  reader.SetSource(kTourFile, &tour->lines);

  _tourRoot = tour->root;
  ReadTourInfo(tour->root, reader);

  // File by file, so that a $forEach sees the assets of the files before its
  // own (the standard app's files come after the tour's). References are
  // resolved at the end, so they may point forward.
  std::vector<std::pair<std::string, std::unique_ptr<reflect::JsonDocument>>> documents;
  // ReadTourInfo has to come before this, since the list of files depends on the tour's assets and
  // on whether it runs on the standard app.
  for (const std::string& path : DataAssetFiles(reader)) {
    TourPath resolved = Resolve(path);
    if (!resolved) {
      Record({path, 0, "", resolved.error});
      continue;
    }
    // There are no lines to point at until the document is read; Expanded and CreateDataAssets set
    // them for their own part.
    reflect::ReadContext::SourceScope source(reader, resolved.path, nullptr);
    if (auto document = Expanded(ReadDocument(resolved.path, resolved.file), reader)) {
      std::vector<PendingAsset> pending;
      // All assets of the file are created before the fields of the first one are read.
      CreateDataAssets(*document, resolved.path, reader, pending);
      ReadFields(pending, reader);
      // The documents stay alive to the end of Open, because _descriptions points into them.
      // Moving the unique_ptr leaves the document at its address, so those pointers stay valid
      // while the vector grows.
      documents.emplace_back(resolved.path, std::move(document));
    }
  }
  // Resolves the references gathered from all the files. It must run while the documents still
  // hold their lines, which the reader was given pointers to and which are moved away just below.
  reader.Finish();
  // These pointers would dangle once the documents are destroyed on return. From here on AssetJson
  // writes only the live field values.
  _descriptions.clear();
  for (auto& [path, document] : documents) _dataLines[path] = std::move(document->lines);
  _dataLines[kTourFile] = std::move(tour->lines);  // for the problems the opened hooks find in it
  // Logged before the hooks run, because ReportInTourFile logs what it adds and a later call here
  // would log those problems twice.
  LogSince(first);
  RunOpenedHooks(*this);
  return true;
}

void AssetStore::ReadFields(const std::vector<PendingAsset>& pending, TourReader& reader) {
  for (const PendingAsset& asset : pending) {
    reflect::ReadContext::SourceScope source(reader, asset.file, asset.lines);
    std::optional<Scope> element;
    // This tests whether there is an index, not its value, so the first element, index 0, gets its
    // scope too. A file holding a single asset has none and keeps the root path.
    if (asset.index) element.emplace(reader, *asset.index);
    // reader.path() is taken inside the element's scope, so PlaceOf later points at this asset and
    // not at the whole list.
    _places[asset.asset] = {asset.file, reader.path()};
    asset.info->ReadFields(*asset.asset, *asset.description, reader);
    _descriptions[asset.asset] = asset.description;
  }
}

// A path with the standard app's scheme is resolved in that app's folder without the scheme, which
// is then put back. Since resolved paths serve as keys for media, templates and lines, this keeps
// app:look.json apart from a look.json of the tour.
TourPath AssetStore::Resolve(std::string_view written, bool mustExist) const {
  if (!written.starts_with(kStandardAppScheme)) return ResolveTourPath(_folder, written, mustExist);
  if (_standardApp.empty()) return {{}, {}, "the path \"" + std::string(written) + "\" names a file of the standard app, which is not available here"};
  TourPath resolved = ResolveTourPath(_standardApp, written.substr(kStandardAppScheme.size()), mustExist);
  if (resolved) resolved.path = std::string(kStandardAppScheme) + resolved.path;
  return resolved;
}

// Passes a null document through, so callers can wrap ReadDocument directly and test once. The
// caller must already have set the reader's source, as the file name is taken from there.
std::unique_ptr<reflect::JsonDocument> AssetStore::Expanded(std::unique_ptr<reflect::JsonDocument> document,
                                                           TourReader& reader, const Json& with) {
  if (!document || !JsonExpander::NeedsExpansion(document->root)) return document;
  reflect::ReadContext::SourceScope source(reader, reader.file(), &document->lines);
  JsonExpander::Names names{{"look", _tour.look}, {"tour", _tourRoot}};
  // Assigned after the two built-in names, so a value called look or tour replaces them for this
  // expansion.
  for (const auto& [name, value] : with.items()) names[name] = value;
  JsonExpander expander(std::move(names),
                        [this](const reflect::ClassInfo& info) { return AssetsOf(info); },
                        [this](const std::string& id) {
                          // An unknown or destroyed id gives a JSON null rather than an error
                          // here; what to make of it is left to the expander.
                          const Object* asset = Find(id);
                          return asset ? AssetJson(*asset) : Json(nullptr);
                        },
                        reader);
  auto expanded = std::make_unique<reflect::JsonDocument>(expander.Expand(*document));
  // Gathered over all expansions, so the store knows which asset fields are used by templates even
  // if no code reads them.
  _fieldsReadByTemplates.insert(expander.assetFieldsRead().begin(), expander.assetFieldsRead().end());
  return expanded;
}

std::vector<Json> AssetStore::AssetsOf(const reflect::ClassInfo& info) const {
  std::vector<Json> assets;
  // Creation order, which follows the order of the files. Media and destroyed assets are left out.
  for (const auto& asset : _stored)
    if (!asset->destroyed() && !dynamic_cast<const Media*>(asset.get()) && info.CastObject(*asset))
      assets.push_back(AssetJson(*asset));
  return assets;
}

// Its fields as the reflection writes them; while the tour opens, references
// and maps are not filled in yet, so those come as its file wrote them.
Json AssetStore::AssetJson(const Object& asset) const {
  const reflect::ClassInfo* info = reflect::Registry::Instance().ClassOf(asset);
  if (!info) return nullptr;
  TourWriteContext context;
  Json fields = info->WriteFields(asset, context);
  // Only null or empty fields are taken from the file. A field written as {"$ref": "x"} is still
  // null before the references are resolved, so it comes out as {"$ref": "x"}, while a string or
  // number keeps the value already read.
  if (auto written = _descriptions.find(&asset); written != _descriptions.end())
    for (const auto& [key, value] : written->second->items())
      if (fields.contains(key) && (fields[key].is_null() || (fields[key].is_structured() && fields[key].empty())))
        fields[key] = value;
  fields["$id"] = asset.name();
  fields["$class"] = info->name();
  return fields;
}

void AssetStore::ReadTourInfo(const Json& root, TourReader& reader) {
  _tour = TourInfo{};
  // The default when tour.json gives no name: a tour in /tours/harbour is called harbour.
  _tour.name = _folder.filename().string();
  // Returning here leaves the look empty and the start scene unset, since both are worked out
  // below.
  if (!root.is_object()) return reader.Expected("a tour {\"name\", \"startScene\", \"scenes\", \"languages\", \"assets\", \"residentPanoramas\", \"textureBudgetMiB\", \"demo\"}", root);
  for (const auto& [key, value] : root.items()) {
    Scope scope(reader, key);
    if (key == "name") {
      reflect::Read(value, _tour.name, reader);
    } else if (key == "startScene") {
      reflect::Read(value, _tour.startScene, reader);
    } else if (key == "scenes") {
      reflect::Read(value, _tour.scenes, reader);
    } else if (key == "languages") {
      reflect::Read(value, _tour.languages, reader);
    } else if (key == "assets") {
      reflect::Read(value, _tour.assets, reader);
    } else if (key == "residentPanoramas") {
      ReadResidentPanoramas(value, reader);
    } else if (key == "textureBudgetMiB") {
      ReadTextureBudget(value, reader);
    } else if (key == "demo") {
      _tour.demo = ReadDemo(value, reader);
    } else if (key != "look") {
      reader.Report("unknown key \"" + key +
                    "\" of tour.json; expected name, startScene, scenes, languages, assets, residentPanoramas, textureBudgetMiB, demo, look");
    }
  }
  {
    // Read even when the key is absent, because ReadLook also loads the defaults. It is done once,
    // after the loop, which passes over the key.
    Scope scope(reader, "look");
    ReadLook(root.contains("look") ? root["look"] : Json::object(), reader);
  }
  // A tour without a scene of its own runs on the standard app.
  if (_tour.startScene.empty() && _tour.scenes.empty() && !_standardApp.empty()) {
    // DataAssetFiles reads this flag to append the standard app's own assets.
    _tour.standardApp = true;
    _tour.startScene = kStandardScene;
  }
  auto& scenes = _tour.scenes;
  // Puts the start scene first and in the list only once: start "b" with scenes a, b gives b, a.
  // Without a start scene the list keeps its written order.
  if (!_tour.startScene.empty()) {
    std::erase(scenes, _tour.startScene);
    scenes.insert(scenes.begin(), _tour.startScene);
  }
}

// The standard app's defaults, each key overridden by the tour's.
void AssetStore::ReadLook(const Json& written, TourReader& reader) {
  // The defaults also define which keys exist and of which kind. Without a standard app the look
  // stays empty, and any key the tour writes is reported as unknown.
  _tour.look = Json::object();
  TourPath defaults = Resolve(kStandardLook);
  if (!_standardApp.empty() && defaults) {
    reflect::ReadContext::SourceScope source(reader, defaults.path, nullptr);
    if (auto document = ReadDocument(defaults.path, defaults.file); document && document->root.is_object())
      _tour.look = document->root;
  }
  if (!written.is_object()) return reader.Expected("a look {\"key\": value, ...}", written);
  for (const auto& [key, value] : written.items()) {
    Scope scope(reader, key);
    // Integers and fractions count as the same kind, so 0.5 may replace a default of 1, but a
    // string may not. A refused value leaves the default in place.
    if (!_tour.look.contains(key)) {
      std::string known;
      for (const auto& [each, unused] : _tour.look.items()) known += (known.empty() ? "" : ", ") + each;
      reader.Report("unknown key \"" + key + "\" of the look; expected " + known);
    } else if (value.type() != _tour.look[key].type() && !(value.is_number() && _tour.look[key].is_number())) {
      reader.Expected("a value of the same kind as the default " + _tour.look[key].dump(), value);
    } else {
      _tour.look[key] = value;
    }
  }
  ResolveLookFont(reader);
}

// The look's font names a file of the tour; an empty name keeps the bundled font.
void AssetStore::ResolveLookFont(TourReader& reader) {
  const Json& written = _tour.look.contains("font") ? _tour.look["font"] : Json();
  if (!written.is_string() || written.get<std::string>().empty()) return;
  Scope scope(reader, "font");
  TourPath resolved = Resolve(written.get<std::string>());
  if (!resolved) return reader.Report("the look's font: " + resolved.error);
  // The font is kept as the resolved file on disk, while the look itself still holds the path as
  // written.
  _tour.font = resolved.file;
}

void AssetStore::ReadResidentPanoramas(const Json& value, TourReader& reader) {
  // A bad value keeps the default rather than, say, turning the budget off.
  if (!value.is_number_integer() || value.get<std::int64_t>() < 0 ||
      value.get<std::int64_t>() > std::numeric_limits<int>::max())
    return reader.Expected("a number of panoramas, 0 (all) or more", value);
  // The range check above makes this narrowing exact; 3000000000 would pass as an integer but does
  // not fit an int.
  _tour.residentPanoramas = value.get<int>();
}

void AssetStore::ReadTextureBudget(const Json& value, TourReader& reader) {
  constexpr std::int64_t kMostMiB = std::int64_t{1} << 20;  // a tebibyte
  if (!value.is_number_integer() || value.get<std::int64_t>() < 1 || value.get<std::int64_t>() > kMostMiB)
    return reader.Expected("a budget in MiB, 1 to " + std::to_string(kMostMiB), value);
  // The upper limit, 1,048,576, fits an int, so nothing is lost here. A refused value leaves the
  // default budget.
  _tour.textureBudgetMiB = value.get<int>();
}

// {"scenario": path, "track": path, "speed": number}; none when it cannot be played.
std::optional<TourDemo> AssetStore::ReadDemo(const Json& value, TourReader& reader) {
  if (!value.is_object()) {
    reader.Expected("a demo {\"scenario\", \"track\", \"speed\"}", value);
    return std::nullopt;
  }
  TourDemo demo;
  // Cleared by any fault that would stop the replay, while reading goes on so that one pass
  // reports all of them.
  bool playable = true;
  auto readPath = [&](const Json& written, std::string& path) {
    reflect::Read(written, path, reader);
    if (!written.is_string()) return false;
    // Resolved in the tour's folder directly rather than through Resolve, so the standard app's
    // folder is not searched for these files.
    TourPath resolved = ResolveTourPath(_folder, path);
    if (!resolved) reader.Report(resolved.error);
    path = resolved.path;
    return static_cast<bool>(resolved);
  };
  for (const auto& [key, member] : value.items()) {
    Scope scope(reader, key);
    if (key == "scenario") {
      // readPath stands first so that it runs even when playable is already false; the other way
      // round, && would skip its report.
      playable = readPath(member, demo.scenario) && playable;
    } else if (key == "track") {
      playable = readPath(member, demo.track) && playable;
    } else if (key == "speed") {
      // Zero and negative speeds are refused and 1e6 itself is accepted. When the key is absent,
      // TourDemo's own default stays.
      if (member.is_number() && member.get<double>() > 0 && member.get<double>() <= 1e6) {
        demo.speed = member.get<double>();
      } else {
        reader.Expected("a replay speed above 0", member);
        playable = false;
      }
    } else {
      // An unknown key is only reported; the demo can still be played.
      reader.Report("unknown key \"" + key + "\" of the demo; expected scenario, track, speed");
    }
  }
  if (!value.contains("scenario")) {
    reader.Report("missing \"scenario\": the path of the demo's scenario script");
    playable = false;
  }
  if (!playable) return std::nullopt;
  return demo;
}

std::vector<std::string> AssetStore::DataAssetFiles(TourReader& reader) {
  std::vector<std::string> files;
  std::error_code error;
  // Without a list, the data assets are the files of the "assets" folder, if any.
  if (_tour.assets.empty() && fs::is_directory(_folder / "assets", error)) _tour.assets = {"assets"};
  // The standard app's variables and events come after the tour's content, which they expand over.
  if (_tour.standardApp) _tour.assets.push_back(kStandardAssets);
  // The standard app's entry was appended last, so the index of each entry the tour wrote still
  // matches its place in tour.json.
  for (std::size_t i = 0; i < _tour.assets.size(); ++i) {
    const std::string& entry = _tour.assets[i];
    // Resolved without requiring the file to exist, so that a missing one gets the report below,
    // which also mentions folders.
    TourPath resolved = Resolve(entry, false);
    Scope scope(reader, "assets");
    Scope at(reader, i);
    if (!resolved) {
      reader.Report(resolved.error);
    } else if (fs::is_regular_file(resolved.file, error)) {
      files.push_back(resolved.path);
    } else if (fs::is_directory(resolved.file, error)) {
      std::vector<std::string> found;
      for (fs::recursive_directory_iterator it(resolved.file, fs::directory_options::skip_permission_denied, error), end;
           !error && it != end; it.increment(error))
        if (it->path().extension() == ".json" && !it->is_directory(error))
          found.push_back(resolved.path + "/" + it->path().lexically_relative(resolved.file).generic_string());
      // Directory iteration has no fixed order. Sorting makes the order of creation, and with it
      // what a $forEach finds, the same on each machine.
      std::sort(found.begin(), found.end());
      files.insert(files.end(), found.begin(), found.end());
    } else {
      reader.Report("missing file or folder \"" + resolved.path + "\"");
    }
  }
  // A file can be listed by itself and again through its folder; reading it twice would report its
  // ids as taken. The first mention sets its place: "assets/b.json" then "assets" holding a.json
  // and b.json gives b, a.
  std::vector<std::string> unique;
  for (const std::string& file : files)
    if (std::find(unique.begin(), unique.end(), file) == unique.end()) unique.push_back(file);
  return unique;
}

// Takes one asset or a list of them. The pending records point into the document, so it must stay
// in place until ReadFields has run.
void AssetStore::CreateDataAssets(const reflect::JsonDocument& document, const std::string& path, TourReader& reader,
                                  std::vector<PendingAsset>& pending) {
  reflect::ReadContext::SourceScope source(reader, path, &document.lines);
  const Json& root = document.root;
  if (root.is_object()) {
    if (Object* asset = CreateDataAsset(root, reader))
      pending.push_back({asset, reflect::Registry::Instance().ClassOf(*asset), &root, path, &document.lines, {}});
    return;
  }
  if (!root.is_array()) return reader.Expected("a data asset {\"$class\", \"$id\", ...} or a list of them", root);
  // The index in the file is kept, not the position in pending, because refused elements leave
  // gaps: if element 1 is refused, element 2 still reports as 2.
  for (std::size_t i = 0; i < root.size(); ++i) {
    Scope scope(reader, i);
    if (Object* asset = CreateDataAsset(root[i], reader))
      pending.push_back({asset, reflect::Registry::Instance().ClassOf(*asset), &root[i], path, &document.lines, i});
  }
}

Object* AssetStore::CreateDataAsset(const Json& description, TourReader& reader) {
  if (!description.is_object()) {
    reader.Expected("a data asset {\"$class\", \"$id\", ...}", description);
    return nullptr;
  }
  const reflect::ClassInfo* info = DescribedClass(description, reader);
  if (!info) return nullptr;
  if (!description.contains("$id") || !description["$id"].is_string() || description["$id"].get<std::string>().empty()) {
    Scope scope(reader, "$id");
    reader.Expected("an id (a non-empty string)", description.contains("$id") ? description["$id"] : Json(nullptr));
    return nullptr;
  }
  std::string id = description["$id"].get<std::string>();
  // The first asset with an id keeps it, across files as well. A destroyed asset's entry is not
  // removed here, so its id stays taken.
  if (_byId.contains(id)) {
    Scope scope(reader, "$id");
    reader.Report("the id \"" + id + "\" is already taken by another asset");
    return nullptr;
  }
  // The object is made first and judged after. A refused one is freed on return, before any of the
  // store's tables has seen it.
  std::unique_ptr<Object> asset = info->Create();
  std::string refused;
  if (!asset) {
    refused = (info->isRecord() ? "the record type " : "the abstract class ") + info->name();
  } else if (dynamic_cast<Component*>(asset.get())) {
    refused = "the component class " + info->name();
  } else if (dynamic_cast<Media*>(asset.get())) {
    refused = "the media class " + info->name() + " (media come from files: {\"$file\": path})";
  }
  if (!refused.empty()) {
    Scope scope(reader, "$class");
    reader.Report("expected a data asset class, found " + refused);
    return nullptr;
  }
  asset->SetName(id);
  // The reference is taken before the move, and the id is moved into the map last, after its other
  // use. _stored owns the asset; _storedSet and _byId only point at it.
  Object& stored = *asset;
  _stored.push_back(std::move(asset));
  _storedSet.insert(&stored);
  _byId.emplace(std::move(id), &stored);
  ++_dataAssetCount;
  return &stored;
}

// Builds the scene's root objects in the World. With activate false they are built and their
// references filled in, but the builder's activation step is left out.
SceneLoad AssetStore::LoadScene(std::string_view path, bool activate) {
  const std::size_t first = _problems.size();
  SceneLoad result;
  TourPath resolved = Resolve(path);
  std::unique_ptr<reflect::JsonDocument> document;
  TourReader reader(*this, _problems);
  if (!resolved) {
    Record({std::string(path), 0, "", resolved.error});
  } else {
    reader.SetSource(resolved.path, nullptr);
    document = Expanded(ReadDocument(resolved.path, resolved.file), reader);
  }
  if (document) {
    // Means only that the file was read and expanded. A document without an "objects" list still
    // counts as read, with a problem reported and no roots.
    result.read = true;
    reader.SetSource(resolved.path, &document->lines);
    SceneBuilder builder(_world, reader);
    const Json& root = document->root;
    if (!root.is_object() || !root.contains("objects") || !root["objects"].is_array()) {
      reader.Expected("a scene {\"objects\": [...]}", root);
    } else {
      for (const auto& [key, value] : root.items())
        if (key != "objects") {
          Scope scope(reader, key);
          reader.Report("unknown key \"" + key + "\" of a scene; expected objects");
        }
      Scope scope(reader, "objects");
      const Json& objects = root["objects"];
      for (std::size_t i = 0; i < objects.size(); ++i) {
        Scope at(reader, i);
        if (GameObject* top = builder.Build(objects[i], nullptr)) {
          // Each tree is handed to the reader before Finish, which does the resolving for the
          // whole scene at once.
          reader.AddTree(resolved.path, *top);
          result.roots.push_back(top);
        }
      }
    }
    // References must be filled in before the objects are activated, or components would start
    // with empty ones.
    reader.Finish();
    if (activate) builder.Activate();
    result.objectCount = builder.objects().size();
    result.componentCount = builder.componentCount();
  }
  // Counts what was recorded since entry, including problems in templates loaded along the way.
  result.problemCount = _problems.size() - first;
  LogSince(first);
  return result;
}

// The form for callers outside a load: it has a reader of its own, so it must finish that reader
// itself and record the error. The overload below leaves both to whoever owns the reader.
GameObject* AssetStore::Prefab(std::string_view path) {
  const std::size_t first = _problems.size();
  TourReader reader(*this, _problems);
  std::string error;
  GameObject* root = Prefab(path, reader, error);
  reader.Finish();
  if (!error.empty()) Record({std::string(path), 0, "", error});
  LogSince(first);
  return root;
}

GameObject* AssetStore::Prefab(std::string_view path, TourReader& reader, std::string& error, const Json& with) {
  TourPath resolved = Resolve(path);
  if (!resolved) {
    error = resolved.error;
    return nullptr;
  }
  // Each set of $with values makes a template of its own.
  const std::string key = with.empty() ? resolved.path : resolved.path + " " + with.dump();
  // A failed template keeps its entry without a root, so later uses get a short error instead of
  // reading the file and reporting its problems again.
  if (auto known = _prefabs.find(key); known != _prefabs.end()) {
    if (!known->second.root) error = "the template \"" + resolved.path + "\" is broken (see its own problems)";
    return known->second.root.get();
  }
  // The entry is made before the file is read. If the build asks for the same key again, it finds
  // an entry without a root and fails rather than recursing without end. The reference is held
  // across the build, so _prefabs needs a container whose references survive insertion.
  PrefabFile& entry = _prefabs[key];
  {
    reflect::ReadContext::SourceScope source(reader, resolved.path, nullptr);
    entry.document = Expanded(ReadDocument(resolved.path, resolved.file), reader, with);
  }
  if (!entry.document) {
    error = "the template \"" + resolved.path + "\" cannot be read (see its own problems)";
    return nullptr;
  }
  entry.holder = std::make_unique<GameObject>(_world, resolved.path);
  // Switched off before anything is built below it, so the template's objects are never active in
  // the hierarchy, whatever their own flags say.
  entry.holder->SetActive(false);
  reflect::ReadContext::SourceScope source(reader, resolved.path, &entry.document->lines);
  SceneBuilder builder(_world, reader);
  GameObject* root = builder.Build(entry.document->root, &entry.holder->transform(), false);
  if (!root) {
    error = "the template \"" + resolved.path + "\" is broken (see its own problems)";
    return nullptr;
  }
  reader.AddTree(resolved.path, *root);
  // Set last: the presence of a root is what marks a template as usable.
  entry.root = root;
  return root;
}

std::vector<GameObject*> AssetStore::templates() const {
  std::vector<GameObject*> roots;
  for (const auto& [path, prefab] : _prefabs)
    if (prefab.root) roots.push_back(prefab.root.get());
  return roots;
}

Media* AssetStore::LoadMedia(std::string_view path, std::type_index wanted) {
  const std::size_t first = _problems.size();
  std::string error;
  Media* media = LoadMedia(path, wanted, error);
  if (!error.empty()) Record({std::string(path), 0, "", error});
  LogSince(first);
  return media;
}

// Looks in the cache twice: first by path and wanted type, which spares finding a loader, then by
// path and the loader's own type. Failures are not cached, so a later request tries again.
Media* AssetStore::LoadMedia(std::string_view path, std::type_index wanted, std::string& error) {
  TourPath resolved = Resolve(path);
  if (!resolved) {
    error = resolved.error;
    return nullptr;
  }
  if (auto known = _media.find({resolved.path, wanted}); known != _media.end()) return known->second;
  const std::string extension = MediaExtension(resolved.path);
  const MediaLoaders::Loader* loader = MediaLoaders::Instance().Find(wanted, extension);
  if (!loader) {
    const reflect::ClassInfo* info = reflect::Registry::Instance().Find(wanted);
    std::string wantedName = info ? info->name() : "the wanted type";
    std::vector<std::string> known = MediaLoaders::Instance().ExtensionsFor(wanted);
    error = "no media type reads \"" + (extension.empty() ? resolved.path : extension) + "\" files as " + wantedName +
            (known.empty() ? "" : " (expected a " + Joined(known, ", ") + " file)");
    return nullptr;
  }
  // The same file read by the same loader is one medium, whatever type asked.
  if (auto made = _media.find({resolved.path, loader->type}); made != _media.end()) {
    // Adds the wanted type as a second key to the same object, so the next request of this kind
    // ends at the first lookup.
    _media.emplace(std::make_pair(resolved.path, wanted), made->second);
    return made->second;
  }
  std::unique_ptr<Media> media;
  // A factory may fail by throwing or by returning null; both become an error text, and nothing is
  // stored.
  try {
    media = loader->factory(MediaSource{*this, resolved.path, resolved.file});
  } catch (const std::exception& failure) {
    error = "the file \"" + resolved.path + "\" cannot be opened: " + failure.what();
    return nullptr;
  }
  if (!media) {
    error = "the file \"" + resolved.path + "\" cannot be opened as " + extension;
    return nullptr;
  }
  media->SetSource(resolved.path, resolved.file);
  // As with data assets, _stored owns the object and the maps point at it. Media get no entry in
  // _byId, so Find does not return them. When the wanted type is the loader's own, the second
  // emplace changes nothing.
  Media& stored = *media;
  _stored.push_back(std::move(media));
  _storedSet.insert(&stored);
  _media.emplace(std::make_pair(resolved.path, loader->type), &stored);
  _media.emplace(std::make_pair(resolved.path, wanted), &stored);
  return &stored;
}

std::vector<Media*> AssetStore::media() const {
  std::vector<Media*> all;
  for (const auto& asset : _stored)
    if (auto* media = dynamic_cast<Media*>(asset.get())) all.push_back(media);
  return all;
}

// A destroyed asset stays in the map but is treated as absent.
Object* AssetStore::Find(std::string_view id) const {
  auto found = _byId.find(id);
  return found == _byId.end() || found->second->destroyed() ? nullptr : found->second;
}

// Walks the whole map comparing addresses, so its cost grows with the number of assets. Media and
// run-time assets have no id here and give null.
const std::string* AssetStore::IdOf(const Object& asset) const {
  for (const auto& [id, stored] : _byId)
    if (stored == &asset) return &id;
  return nullptr;
}

void AssetStore::AddRunTime(Object& asset) {
  // Dead entries go each time the list has doubled, so that making many
  // assets (the features of a large map layer) stays linear.
  if (_runTime.size() >= 2 * _runTimeAfterCompaction) {
    std::erase_if(_runTime, [](const Ref<Object>& known) { return !known; });
    // With 20 live entries left, the next sweep comes at 40. The floor of 16 puts it at 32 for a
    // small list; a count of 0 would make each call sweep.
    _runTimeAfterCompaction = std::max<std::size_t>(_runTime.size(), 16);
  }
  _runTime.emplace_back(&asset);
}

}  // namespace engine
