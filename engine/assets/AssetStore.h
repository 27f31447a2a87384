#pragma once
// The assets of one tour folder: tour.json, the data assets, scenes,
// templates (prefabs) and media. The store owns every stored asset; assets
// made at run time are only known to it (IsStored tells them apart). One
// store per World: AssetStore::Of(world).
//
// Every problem in a tour file is recorded (and logged as an error) with its
// file, line, JSON path and what was expected; a broken asset or component
// is left out and the rest loads.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/assets/Media.h"
#include "engine/assets/TourPath.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/JsonDocument.h"
#include "engine/reflect/Problem.h"

namespace engine {

namespace reflect {
class ClassInfo;
}
class GameObject;
class TourReader;
class World;

// The scripted walk through the tour that `promenade demo` plays.
struct TourDemo {
  std::string scenario;  // tour-relative path of a scenario script
  std::string track;     // tour-relative path of a GPX or NMEA track; empty: none
  double speed = 1;      // the track's replay pace (2: twice as fast as recorded)
  bool operator==(const TourDemo&) const = default;
};

// What tour.json says.
struct TourInfo {
  std::string name;
  std::string startScene;               // tour-relative path
  std::vector<std::string> scenes;      // every scene of the tour, the start scene first
  std::vector<std::string> languages;   // language member names ("FRENCH")
  std::vector<std::string> assets;      // files and folders of data assets (default: the "assets" folder)
  std::optional<int> residentPanoramas; // panoramas whose textures stay loaded (0: as many as the bytes allow); none: the engine's default
  std::optional<int> textureBudgetMiB;  // the bytes of panorama pictures held at once; none: the build's default
  std::optional<TourDemo> demo;         // none unless tour.json has a valid "demo"
  Json look;                            // the look: the standard app's defaults, overridden by tour.json's "look"
  std::filesystem::path font;           // the look's font file on disk; empty: the bundled font
  bool standardApp = false;             // no scene of its own: the tour runs on the standard app's scene and assets
};

// Paths that start with this name the standard app's files, shipped with
// Promenade (assets/app), instead of the tour's: "app:scenes/app.json".
inline constexpr std::string_view kStandardAppScheme = "app:";

struct SceneLoad {
  bool read = false;  // the file was found and read as JSON
  std::vector<GameObject*> roots;
  std::size_t objectCount = 0;
  std::size_t componentCount = 0;
  std::size_t problemCount = 0;
};

class AssetStore {
 public:
  explicit AssetStore(World& world);
  ~AssetStore();
  AssetStore(const AssetStore&) = delete;
  AssetStore& operator=(const AssetStore&) = delete;

  static AssetStore& Of(World& world);

  // The standard app's folder: a tour without a scene of its own runs on its
  // scene and assets, and app: paths name its files. None by default (then a
  // tour must bring its scene); set it before Open.
  void SetStandardApp(std::filesystem::path folder) { _standardApp = std::move(folder); }

  // Reads tour.json and every data asset of the tour, then runs the opened
  // hooks (engine/assets/OpenedHooks.h). False only when there is no
  // readable tour.json (or a tour is already open).
  bool Open(const std::filesystem::path& folder);
  const TourInfo& tour() const { return _tour; }
  const std::filesystem::path& folder() const { return _folder; }

  // Builds a scene of the tour into the World, then activates its objects as
  // the file says (activate false leaves them inactive: for checking a tour
  // without running it).
  SceneLoad LoadScene(std::string_view path, bool activate = true);

  // The tree of a template file, built once and kept inactive outside the
  // scene; Instantiate copies it. Null when the file is missing or broken.
  GameObject* Prefab(std::string_view path);
  // The top objects of every template built so far.
  std::vector<GameObject*> templates() const;

  // The handle of a media file as a T (made on first request, not loaded).
  template <class T>
  T* LoadMedia(std::string_view path) {
    return dynamic_cast<T*>(LoadMedia(path, std::type_index(typeid(T))));
  }
  Media* LoadMedia(std::string_view path, std::type_index wanted);
  std::vector<Media*> media() const;

  // Stored data assets by "$id".
  Object* Find(std::string_view id) const;
  template <class T>
  T* Find(std::string_view id) const {
    return dynamic_cast<T*>(Find(id));
  }
  const std::string* IdOf(const Object& asset) const;

  // The first asset of type T in load order (stored ones, then run-time ones
  // still alive), or null.
  template <class T>
  T* FindFirst() const {
    for (const auto& asset : _stored)
      if (auto* found = dynamic_cast<T*>(asset.get()); found && !found->destroyed()) return found;
    for (const auto& asset : _runTime)
      if (auto* found = dynamic_cast<T*>(asset.get())) return found;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindAll() const {
    std::vector<T*> all;
    for (const auto& asset : _stored)
      if (auto* found = dynamic_cast<T*>(asset.get()); found && !found->destroyed()) all.push_back(found);
    for (const auto& asset : _runTime)
      if (auto* found = dynamic_cast<T*>(asset.get())) all.push_back(found);
    return all;
  }

  // Stored: read from the tour and owned here, as opposed to made at run time.
  bool IsStored(const Object& asset) const { return _storedSet.contains(&asset); }
  // Makes an asset made at run time known (FindFirst, FindAll); its creator owns it.
  void AddRunTime(Object& asset);
  std::size_t dataAssetCount() const { return _dataAssetCount; }

  // Where a stored data asset was written, or one of its fields (a JSON
  // pointer below the asset, "/coordinates"): its file, line, column and
  // JSON path; an empty file for any other object.
  Problem PlaceOf(const Object& asset, std::string_view field = {}) const;

  // Whether a template's "${name.field}" read this field of the asset.
  bool ReadByTemplate(const Object& asset, const std::string& field) const {
    return _fieldsReadByTemplates.contains({asset.name(), field});
  }

  const Problems& problems() const { return _problems; }
  // A problem an opened hook finds at a place of tour.json (a JSON pointer,
  // "/look/font"): recorded and logged as those found while reading are.
  void ReportInTourFile(std::string_view pointer, std::string message);
  // Problems are logged as errors as they are found, unless this is off.
  void SetLogProblems(bool log) { _logProblems = log; }

  World& world() const { return _world; }

 private:
  friend class TourReader;

  struct PrefabFile {
    std::unique_ptr<reflect::JsonDocument> document;
    std::unique_ptr<GameObject> holder;  // inactive and outside the scene
    Ref<GameObject> root;
  };

  struct PendingAsset;  // made, fields not read yet

  void ReadTourInfo(const Json& root, TourReader& reader);
  void ReadLook(const Json& written, TourReader& reader);
  void ResolveLookFont(TourReader& reader);
  // A path of a tour file, inside the tour folder or (app:...) the standard app's.
  TourPath Resolve(std::string_view written, bool mustExist = true) const;
  std::unique_ptr<reflect::JsonDocument> Expanded(std::unique_ptr<reflect::JsonDocument> document, TourReader& reader,
                                                  const Json& with = Json::object());
  std::vector<Json> AssetsOf(const reflect::ClassInfo& info) const;
  Json AssetJson(const Object& asset) const;
  void ReadResidentPanoramas(const Json& value, TourReader& reader);
  void ReadTextureBudget(const Json& value, TourReader& reader);
  std::optional<TourDemo> ReadDemo(const Json& value, TourReader& reader);
  std::vector<std::string> DataAssetFiles(TourReader& reader);
  std::unique_ptr<reflect::JsonDocument> ReadDocument(const std::string& path, const std::filesystem::path& file);
  void CreateDataAssets(const reflect::JsonDocument& document, const std::string& path, TourReader& reader,
                        std::vector<PendingAsset>& pending);
  Object* CreateDataAsset(const Json& description, TourReader& reader);
  GameObject* Prefab(std::string_view path, TourReader& reader, std::string& error, const Json& with = Json::object());
  Media* LoadMedia(std::string_view path, std::type_index wanted, std::string& error);
  void ReadFields(const std::vector<PendingAsset>& pending, TourReader& reader);
  void Record(Problem problem);
  // The file did not parse: its problem names the ids a plain scan of its
  // text finds, and references to them say nothing more.
  void ExplainUnparsed(std::string_view text);
  bool InUnparsedFile(std::string_view id) const { return _unparsedIds.contains(id); }
  void LogSince(std::size_t first);

  World& _world;
  std::filesystem::path _folder;
  std::filesystem::path _standardApp;
  bool _open = false;
  TourInfo _tour;
  std::vector<std::unique_ptr<Object>> _stored;  // load order
  std::set<const Object*> _storedSet;
  std::map<std::string, Object*, std::less<>> _byId;
  std::map<const Object*, const Json*> _descriptions;
  std::map<const Object*, std::pair<std::string, std::string>> _places;  // each data asset's file and JSON path
  std::map<std::string, reflect::JsonLines, std::less<>> _dataLines;    // the places in each data asset file
  std::set<std::string, std::less<>> _unparsedIds;
  std::set<std::pair<std::string, std::string>> _fieldsReadByTemplates;  // {"$id", field}  // while the tour opens: what each asset's file says
  Json _tourRoot;
  std::size_t _dataAssetCount = 0;
  std::map<std::pair<std::string, std::type_index>, Media*> _media;
  std::map<std::string, PrefabFile, std::less<>> _prefabs;
  std::vector<Ref<Object>> _runTime;
  std::size_t _runTimeAfterCompaction = 0;
  Problems _problems;
  bool _logProblems = true;
};

}  // namespace engine
