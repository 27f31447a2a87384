#include "app/ValidateCommand.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string_view>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>

#include "app/ContentChecks.h"
#include "app/DefaultTour.h"
#include "app/EventCycles.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/VideoClip.h"
#include "engine/geo/Track.h"
#include "engine/reflect/JsonDocument.h"
#include "engine/render/ImageCodec.h"
#include "engine/scenario/ScenarioScript.h"
#include "engine/scene/World.h"
#include "engine/video/VideoFile.h"

namespace promenade {

namespace {

struct Counts {
  std::size_t objects = 0;
  std::size_t components = 0;
};

// Objects and the components authored on them (the implicit transform aside).
void Count(const engine::GameObject& object, Counts& counts) {
  ++counts.objects;
  counts.components += object.components().size() - 1;
  for (const auto& child : object.children()) Count(*child, counts);
}

std::string Plural(std::size_t count, const std::string& noun, const std::string& nouns = {}) {
  return std::to_string(count) + " " + (count == 1 ? noun : nouns.empty() ? noun + "s" : nouns);
}

// The demo's files exist (the store checked that); here they must also play.
void CheckDemo(const engine::AssetStore& store, engine::Problems& problems) {
  const std::optional<engine::TourDemo>& demo = store.tour().demo;
  if (!demo) return;
  try {
    engine::ScenarioScript::Load(store.folder() / demo->scenario, demo->scenario);
  } catch (const engine::ScenarioError& error) {
    problems.push_back({"tour.json", 0, "/demo/scenario", std::string("the scenario does not play: ") + error.what()});
  }
  if (demo->track.empty()) return;
  try {
    std::ifstream in(store.folder() / demo->track, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    engine::geo::Track::Parse(text.str(), demo->track);
  } catch (const engine::geo::TrackError& error) {
    problems.push_back({"tour.json", 0, "/demo/track", std::string("the track does not play: ") + error.what()});
  }
}

bool HasExtension(const std::string& path, std::initializer_list<std::string_view> extensions) {
  std::string extension = std::filesystem::path(path).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

// Each medium read once as the app would read it. Pictures are decoded at a
// reduced scale, which finds a file cut short or corrupt (that a full decode
// would show with grey parts) without a full picture's memory; GeoJSON files
// must parse. A picture is checked once, though a sprite and its texture
// both name it.
// A video is opened as the player opens it. One the browser's video element
// may not play (Ogg Theora: Chromium and Safari dropped it) is only a warning:
// the desktop app plays it.
void CheckVideo(const std::filesystem::path& file, const std::string& path, engine::Problems& problems) {
  try {
    const engine::VideoFile video(file, engine::VideoFile::Track::Picture);
    if (video.info().videoCodec == "theora")
      problems.push_back(engine::Problem::Warning(
          path, "Ogg Theora plays in the desktop app and in Firefox, not in Chromium or Safari: "
                "for phones, give the video as MP4 (H.264, AAC) or WebM (VP9, Opus)"));
  } catch (const engine::VideoError& error) {
    problems.push_back({path, 0, "", "cannot be played: " + error.reason()});
  }
}

void CheckMedium(const engine::AssetStore& store, engine::Media& media, std::set<std::string>& pictures,
                 engine::Problems& problems) {
  const std::filesystem::path file = store.folder() / media.path();
  if (dynamic_cast<engine::VideoClip*>(&media)) return CheckVideo(file, media.path(), problems);
  if (HasExtension(media.path(), {".png", ".jpg", ".jpeg"})) {
    if (!pictures.insert(media.path()).second) return;
    std::string fault;
    try {
      fault = engine::FindImageFault(engine::ReadFileBytes(file));
    } catch (const engine::ImageError& error) {
      fault = error.what();
    }
    if (!fault.empty()) problems.push_back({media.path(), 0, "", "cannot be loaded: " + fault});
    return;
  }
  if (!media.Load()) {
    problems.push_back({media.path(), 0, "", "cannot be loaded: " + media.loadError()});
  } else if (auto* text = dynamic_cast<engine::TextAsset*>(&media); text && HasExtension(media.path(), {".geojson"})) {
    engine::reflect::JsonDocument::Parse(text->text(), media.path(), problems);
  }
  media.Release();
}

}  // namespace

int RunValidate(const std::filesystem::path& tourFolder, std::ostream& out, std::ostream& err) {
  if (!std::filesystem::is_directory(tourFolder)) {
    err << "promenade validate: " << tourFolder.string() << " is not a folder\n";
    return 2;
  }
  engine::World world;
  auto& store = engine::AssetStore::Of(world);
  store.SetStandardApp(StandardAppFolder());
  store.SetLogProblems(false);
  engine::Problems extra;
  if (!store.Open(tourFolder)) {
    for (const engine::Problem& problem : store.problems()) out << problem.ToString() << "\n";
    return 2;
  }
  if (store.tour().scenes.empty()) extra.push_back({"tour.json", 0, "/startScene", "expected a start scene (the path of a scene file)"});
  Counts counts;
  std::vector<SceneRoots> scenes;
  for (const std::string& scene : store.tour().scenes) {
    scenes.push_back({scene, store.LoadScene(scene, false).roots});
    for (engine::GameObject* root : scenes.back().roots) Count(*root, counts);
  }
  for (engine::GameObject* root : store.templates()) Count(*root, counts);
  for (engine::Problem& cycle : FindEventCycles(scenes)) extra.push_back(std::move(cycle));
  for (engine::Problem& missed : CheckContent(store, scenes)) extra.push_back(std::move(missed));
  // Media decode only when used; checking a tour decodes each one once.
  std::set<std::string> pictures;
  for (engine::Media* media : store.media()) CheckMedium(store, *media, pictures, extra);

  CheckDemo(store, extra);
  engine::Problems problems = store.problems();
  problems.insert(problems.end(), extra.begin(), extra.end());
  // By file, then line: the order an author fixes them in.
  std::stable_sort(problems.begin(), problems.end(), [](const engine::Problem& a, const engine::Problem& b) {
    return std::tie(a.file, a.line) < std::tie(b.file, b.line);
  });
  for (const engine::Problem& problem : problems) out << problem.ToString() << "\n";
  std::string summary = "tour \"" + store.tour().name + "\": " + Plural(store.dataAssetCount(), "data asset") + ", " +
                        Plural(store.media().size(), "medium", "media") + ", " + Plural(store.tour().scenes.size(), "scene") +
                        ", " + Plural(counts.objects, "object") + ", " + Plural(counts.components, "component");
  // Warnings are listed but let the tour pass: it plays, if not as meant.
  const auto warnings = static_cast<std::size_t>(
      std::count_if(problems.begin(), problems.end(), [](const engine::Problem& problem) { return problem.warning; }));
  const std::size_t errors = problems.size() - warnings;
  out << summary << ": " << (errors ? Plural(errors, "problem") : "no problems")
      << (warnings ? ", " + Plural(warnings, "warning") : "") << "\n";
  return errors ? 1 : 0;
}

}  // namespace promenade
