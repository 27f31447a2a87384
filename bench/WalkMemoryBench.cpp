// The memory of a 30-place walk on the standard scene at a phone's size
// (412 x 915 at 2.625, 1082 x 2402 pixels), driven as `promenade run` drives
// it (bench/AppLoop.h): the demo tour copied with 25 more places, each a copy
// of one of its five panoramas with face files of their own (links to the
// demo's files, so every place decodes its own pictures), opened one after
// the other through the lock gate as a tap on its marker does, each until
// its main faces are on the GPU and the cover has lifted. Counters, in MiB of
// the process's resident memory: before (the tour open on its map), peak (the
// most sampled after any frame of the walk), growth = peak - before, and
// budget = what the texture budget holds at the end (its limit is the
// build's default, 1 GiB on the desktop build).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/AppLoop.h"
#include "engine/render/TextureBudget.h"
#include "engine/ui/CanvasGroup.h"
#include "src/data/Content.h"
#include "src/panorama/PanoramaDisplay.h"
#include "src/ui/POILockGate.h"

namespace {

namespace fs = std::filesystem;
using promenade::bench::AppLoop;
constexpr int kPlaces = 30;
constexpr double kMiB = 1024.0 * 1024.0;

engine::Json ReadJson(const fs::path& path) { return engine::Json::parse(std::ifstream(path)); }

// A file of the copy, linked to the demo's (copied where links cannot be made).
void Link(const fs::path& from, const fs::path& to) {
  fs::create_directories(to.parent_path());
  std::error_code error;
  fs::create_hard_link(from, to, error);
  if (error) fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

// Every {"$file": ...} of a panorama moved to a folder of its own.
void MoveFiles(engine::Json& value, const fs::path& demo, const fs::path& tour, const std::string& folder) {
  if (value.is_object() && value.contains("$file")) {
    const std::string file = value["$file"].get<std::string>();
    const std::string moved = "media/walk/" + folder + "/" + fs::path(file).filename().string();
    Link(demo / file, tour / moved);
    value["$file"] = moved;
    return;
  }
  if (value.is_structured())
    for (auto& item : value) MoveFiles(item, demo, tour, folder);
}

// The demo tour with kPlaces places, made once in the temporary folder.
const fs::path& WalkTour() {
  static const fs::path tour = [] {
    const fs::path demo = promenade::bench::kDemoTour;
    const fs::path made = fs::temp_directory_path() / "promenade-bench-walk30";
    fs::remove_all(made);
    fs::copy(demo, made, fs::copy_options::recursive);
    const engine::Json contents = ReadJson(demo / "assets/content/contents.json");
    const engine::Json panoramas = ReadJson(demo / "assets/content/panoramas.json");
    std::vector<engine::Json> places;
    for (const auto& content : contents)
      if (content.value("type", "") == "POI") places.push_back(content);
    engine::Json added = engine::Json::array();
    for (int index = static_cast<int>(places.size()) + 1, copy = 0; index <= kPlaces; ++index, ++copy) {
      engine::Json place = places[copy % places.size()];
      const std::string panoramaId = place["_localizedAsset"]["FRENCH"]["$ref"].get<std::string>();
      engine::Json panorama;
      for (const auto& each : panoramas)
        if (each["$id"] == panoramaId) panorama = each;
      const std::string suffix = "-walk" + std::to_string(index);
      panorama["$id"] = panoramaId + suffix;
      MoveFiles(panorama, demo, made, std::to_string(index));
      place["$id"] = place["id"] = place["$id"].get<std::string>() + suffix;
      place["index"] = index;
      place["_localizedAsset"] = {{"FRENCH", {{"$ref", panoramaId + suffix}}}};
      place["coordinates"][1] = place["coordinates"][1].get<double>() + 0.001 * index;
      added.push_back(place);
      added.push_back(panorama);
    }
    std::ofstream(made / "assets/content/walk.json") << added.dump(1);
    return made;
  }();
  return tour;
}

void Walk30Places(benchmark::State& state) {
  for (auto _ : state) {
    AppLoop app(WalkTour(), promenade::bench::kPhone);
    auto* gate = app.world.FindObjectOfType<promenade::POILockGate>(true);
    auto* display = app.world.FindObjectOfType<promenade::PanoramaDisplay>(true);
    if (!gate || !display || !display->faderImage) throw std::runtime_error("the scene lacks its lock gate or display");
    for (int frame = 0; frame < 30; ++frame) app.Frame();
    const double before = promenade::bench::ProcMiB("VmRSS");
    double peak = before;
    std::vector<promenade::Content*> places;
    for (auto* content : engine::AssetStore::Of(app.world).FindAll<promenade::Content>())
      if (content->type == promenade::Content::ContentType::POI) places.push_back(content);
    std::sort(places.begin(), places.end(), [](auto* a, auto* b) { return a->index < b->index; });
    if (places.size() != kPlaces) throw std::runtime_error("the walk has " + std::to_string(places.size()) + " places");
    for (promenade::Content* place : places) {
      gate->OpenPOI(place);
      auto* panorama = dynamic_cast<promenade::Panorama*>(place->AttachedAsset().get());
      for (int frame = 0; frame < 3000; ++frame) {
        app.Frame();
        peak = std::max(peak, promenade::bench::ProcMiB("VmRSS"));
        if (panorama && promenade::bench::PrimaryFacesResident(*panorama) && display->faderImage->alpha() == 0) break;
      }
    }
    state.counters["before_MiB"] = before;
    state.counters["peak_MiB"] = peak;
    state.counters["growth_MiB"] = peak - before;
    state.counters["budget_MiB"] = engine::TextureBudget::Of(app.world).usedBytes() / kMiB;
  }
}
BENCHMARK(Walk30Places)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
