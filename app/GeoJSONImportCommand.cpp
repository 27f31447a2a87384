/*
 * Imports one GeoJSON file into a tour as a JSON list: the map layer first, then its features. The
 * arguments, the tour folder, the file's place in it and the output's place are settled before the
 * file is loaded. The loaded text is handed to the layer, whose ImportFeatures fills its features;
 * AssetWriter then gives layer and features their ids and writes them. Exit code 2 means unusable
 * arguments or places, 1 a failed read or write or skipped features, 0 a full import.
 */
#include "app/GeoJSONImportCommand.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/OutputFile.h"
#include "app/TourAssetFolders.h"
#include "engine/assets/TextAsset.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/WriteContext.h"
#include "engine/scene/World.h"
#include "src/map/Feature.h"
#include "src/map/GeoJSONLayer.h"

namespace promenade::app {

namespace {

namespace fs = std::filesystem;
using engine::Json;

constexpr std::string_view kUsage =
    "Usage: promenade import <file.geojson> [-o FILE] [--id ID] [--tour DIR]\n"
    "\n"
    "Turns a GeoJSON file of the tour into a map layer asset with its features\n"
    "(see docs/import.md).\n"
    "\n"
    "Options:\n"
    "  -o FILE      where to write the assets (default: assets/<id>.json in the tour)\n"
    "  --id ID      the layer's id; its features get <id>#0, <id>#1, ... (default: the file's name)\n"
    "  --tour DIR   the tour, which must hold the file (default: the first folder from the file's\n"
    "               upward with a tour.json)\n";

// Files smaller than this import too fast to need a progress line.
constexpr std::uintmax_t kProgressThreshold = 1024 * 1024;

struct Options {
  fs::path file;
  fs::path output;
  std::string id;
  fs::path tour;  // as given; empty: found from the file's folder
};

// The comparison is case-sensitive: map.GEOJSON does not count.
bool IsGeoJSONPath(std::string_view argument) {
  const std::string extension = fs::path(argument).extension().string();
  return extension == ".geojson" || extension == ".json";
}

std::optional<Options> ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 0; i < argc; ++i) {
    std::string_view argument = argv[i];
    // An option in last place has no value, matches no branch and ends in the usage text, as do an
    // empty --id and a second file name.
    const bool hasValue = i + 1 < argc;
    if (argument == "-o" && hasValue) {
      options.output = argv[++i];
    } else if (argument == "--id" && hasValue && *argv[i + 1] != '\0') {
      options.id = argv[++i];
    } else if (argument == "--tour" && hasValue) {
      options.tour = argv[++i];
    } else if (options.file.empty() && !argument.starts_with('-')) {
      options.file = argument;
    } else {
      return std::nullopt;
    }
  }
  if (options.file.empty()) return std::nullopt;
  if (options.id.empty()) options.id = options.file.stem().string();
  return options;
}

// The file as the tour names it, or none when it lies outside the tour.
std::optional<std::string> TourPathOf(const fs::path& file, const fs::path& tour) {
  std::error_code error;
  // Both paths are resolved first, so links and ".." inside them cannot mislead the comparison.
  // With the tour at /t, /t/maps/a.geojson gives maps/a.geojson, while /x/a.geojson gives
  // ../x/a.geojson and is refused for its first component.
  const fs::path relative = fs::weakly_canonical(file, error).lexically_relative(fs::weakly_canonical(tour, error));
  if (error || relative.empty() || *relative.begin() == "..") return std::nullopt;
  return relative.generic_string();
}

// Features by their ids, media by their tour paths.
class AssetWriter : public engine::reflect::WriteContext {
 public:
  void Name(const engine::Object& asset, std::string id) { _ids.emplace(&asset, std::move(id)); }

  Json WriteReference(const engine::Object* target) override {
    // Media are tested first and need no name. Any other target is looked up by address; a null
    // pointer or an object that was not named comes out as JSON null.
    if (auto* media = dynamic_cast<const engine::Media*>(target)) return {{"$file", media->path()}};
    auto id = _ids.find(target);
    return id == _ids.end() ? Json(nullptr) : Json{{"$ref", id->second}};
  }

  Json Asset(const engine::Object& asset) {
    const engine::reflect::ClassInfo& info = *engine::reflect::Registry::Instance().ClassOf(asset);
    // at() throws for an object without an id, so Name has to come before Asset.
    Json json = {{"$class", info.name()}, {"$id", _ids.at(&asset)}};
    json.update(info.WriteFields(asset, *this));
    return json;
  }

 private:
  std::map<const engine::Object*, std::string> _ids;
};

// One asset a line: large layers stay readable and compare line by line.
// Returns what went wrong, or an empty string.
std::string WriteAssets(const fs::path& output, const GeoJSONLayer& layer, const std::string& id) {
  AssetWriter writer;
  // The layer and its features must all be named before the first Asset call, since a reference to
  // an object named later would be written as null. A layer "paths" with two features gives paths,
  // paths#0 and paths#1.
  writer.Name(layer, id);
  for (std::size_t i = 0; i < layer._features.size(); ++i) writer.Name(*layer._features[i], id + "#" + std::to_string(i));
  std::error_code error;
  if (output.has_parent_path()) fs::create_directories(output.parent_path(), error);
  std::string text = "[\n" + engine::DumpJson(writer.Asset(layer));
  for (const auto& feature : layer._features) text += ",\n" + engine::DumpJson(writer.Asset(*feature));
  text += "\n]\n";
  return ReplaceFile(output, text);
}

class Progress {
 public:
  Progress(std::string file, std::uintmax_t bytes)
      : _file(std::move(file)), _shown(isatty(STDOUT_FILENO) && bytes >= kProgressThreshold) {}
  void operator()(std::size_t read, std::size_t total) {
    if (!_shown) return;
    const int percent = static_cast<int>(read * 100 / total);
    // Prints only when the whole percentage changes; _percent starts at -1 so that 0% counts as a
    // change. The counter lives in this object, so callers should pass it by reference rather than
    // copy it.
    if (percent != _percent) std::cout << "\rImporting " << _file << ": " << percent << "%" << std::flush;
    _percent = percent;
    if (read == total) std::cout << "\n";
  }

 private:
  std::string _file;
  bool _shown;
  int _percent = -1;
};

std::string Counted(std::size_t count, std::string_view noun) {
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

}  // namespace

bool IsGeoJSONImport(int argc, char** argv) {
  for (int i = 0; i < argc; ++i) {
    std::string_view argument = argv[i];
    // Steps over option values so that they are not taken for the input: in "-o out.json
    // table.csv", table.csv decides and the answer is false. The list includes options of the
    // table import, because its arguments pass through here too.
    if (argument == "-o" || argument == "--culture" || argument == "--delimiter" || argument == "--id" ||
        argument == "--tour") {
      ++i;
    } else if (!argument.starts_with('-')) {
      return IsGeoJSONPath(argument);
    }
  }
  return false;
}

int RunGeoJSONImport(int argc, char** argv) {
  auto options = ParseOptions(argc, argv);
  if (!options) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string file = options->file.string();
  const std::optional<fs::path> tour = FindTourFolder(options->tour.empty() ? options->file : options->tour);
  if (!tour) {
    std::cerr << "promenade import: no tour.json in " << (options->tour.empty() ? options->file.parent_path() : options->tour).string()
              << " or a folder above it (name the tour with --tour)\n";
    return 2;
  }
  const std::optional<std::string> tourPath = TourPathOf(options->file, *tour);
  if (!tourPath) {
    std::cerr << "promenade import: " << file << " is not inside the tour folder " << tour->string()
              << " (name the tour with --tour)\n";
    return 2;
  }
  const TourAssetFolders folders(*tour);
  // Without a default from the tour the name falls back to <id>.json, which NotReadAt then judges
  // like a path given with -o.
  if (options->output.empty()) options->output = folders.DefaultOutput(options->id).value_or(options->id + ".json");
  if (std::string problem = folders.NotReadAt(options->output); !problem.empty()) {
    std::cerr << "promenade import: " << problem << "\n";
    return 2;
  }
  std::error_code error;
  // Compares the files themselves, not their spelling, so another path to the same file is caught
  // too. An output that does not exist yet only sets the error, which is ignored, and the import
  // goes on.
  if (fs::equivalent(options->file, options->output, error)) {
    std::cerr << "promenade import: the output " << options->output.string() << " would overwrite " << file << "\n";
    return 2;
  }

  engine::World world;
  auto& text = world.Own(std::make_unique<engine::TextAsset>());
  text.SetSource(*tourPath, options->file);
  if (!text.Load()) {
    std::cerr << "promenade import: cannot read " << file << ": " << text.loadError() << "\n";
    return 1;
  }
  GeoJSONLayer& layer = *DataObject::Create<GeoJSONLayer>(options->id);
  // The layer keeps a plain pointer to the text, so the world that owns it must live until the
  // import is over.
  layer._jsonFile = &text;
  Progress progress(file, text.text().size());
  const GeoJSONLayer::ImportSummary summary = layer.ImportFeatures(std::ref(progress));
  if (!summary.fileRead) return 1;  // the reason is in the log
  if (std::string problem = WriteAssets(options->output, layer, options->id); !problem.empty()) {
    std::cerr << "promenade import: " << problem << "\n";
    return 1;
  }
  // The assets are already written at this point; skipped features only change the summary and the
  // exit code.
  const std::size_t skipped = summary.features - summary.imported;
  std::cout << "Imported " << Counted(summary.imported, "feature") << " from " << file << " into "
            << options->output.string() << " (" << Counted(skipped, "feature") << " skipped)\n";
  return skipped > 0 ? 1 : 0;
}

}  // namespace promenade::app
