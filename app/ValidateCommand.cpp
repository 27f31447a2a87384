#include "app/ValidateCommand.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <tuple>

#include "app/DefaultTour.h"
#include "engine/assets/AssetStore.h"
#include "engine/geo/Track.h"
#include "engine/scenario/ScenarioScript.h"
#include "engine/scene/World.h"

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
  for (const std::string& scene : store.tour().scenes)
    for (engine::GameObject* root : store.LoadScene(scene, false).roots) Count(*root, counts);
  for (engine::GameObject* root : store.templates()) Count(*root, counts);
  // Media decode only when used; checking a tour decodes each one once.
  for (engine::Media* media : store.media()) {
    if (!media->Load()) extra.push_back({media->path(), 0, "", "cannot be loaded: " + media->loadError()});
    media->Release();
  }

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
  if (problems.empty()) {
    out << summary << ": no problems\n";
    return 0;
  }
  out << summary << ": " << Plural(problems.size(), "problem") << "\n";
  return 1;
}

}  // namespace promenade
