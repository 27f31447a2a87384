// Walking a tour of 10 or 30 POIs in a row, each a cube panorama of one to three
// face sets of 1024 x 1024 JPEG faces, drawing every face set offscreen. The
// goal: the memory at its peak stays within the memory before the walk plus
// twice one panorama's textures, whatever the number of POIs, when the
// texture budget keeps 2 panoramas; with no limit of count (0) every
// panorama stays until the budget's bytes (1 GiB by default) are reached.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/PanoramaFaces.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureBudget.h"
#include "engine/render/TextureLoader.h"
#include "src/viewer/CubeFacesPanoRenderer.h"

namespace {

using engine::Texture2D;
using tavrel::renderers::CubeFacesPanoRenderer;

constexpr int kMaxFaceSets = 3;
constexpr int kWalkFaceSize = 1024;
constexpr int kFramesShown = 3;  // drawn at each face set once its faces are there
constexpr double kMiB = 1024.0 * 1024.0;

// kMaxFaceSets sets of six faces, as JPEG files made once.
const std::vector<std::vector<std::filesystem::path>>& FaceSetFiles() {
  static const std::vector<std::vector<std::filesystem::path>> sets = [] {
    const auto folder = std::filesystem::temp_directory_path() / "promenade-bench-walk-faces";
    std::filesystem::create_directories(folder);
    std::vector<std::vector<std::filesystem::path>> files(kMaxFaceSets);
    for (int set = 0; set < kMaxFaceSets; ++set)
      for (int face = 0; face < 6; ++face) {
        const auto path = folder / ("set" + std::to_string(set) + "-face" + std::to_string(face) + ".jpg");
        if (!std::filesystem::exists(path)) {
          const auto bytes = engine::EncodeJpeg(promenade::bench::PhotoLikeFace(set * 6 + face, kWalkFaceSize), 90);
          std::ofstream(path, std::ios::binary)
              .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        files[set].push_back(path);
      }
    return files;
  }();
  return sets;
}

// The process's resident memory now, from /proc (0 where there is none).
double ResidentMiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;  // in kB
  return 0;
}

double PeakResidentMiBSinceStart() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // in kB on Linux
}

// A POI's panorama: its own texture for every face of every set, as a tour
// with its own pictures at each POI has.
struct Poi {
  explicit Poi(int index) {
    const int setCount = 1 + index % kMaxFaceSets;
    for (int set = 0; set < setCount; ++set) {
      CubeFacesPanoRenderer::TextureArray faces;
      for (const auto& path : FaceSetFiles()[(set + index) % kMaxFaceSets]) {
        textures.push_back(std::make_unique<Texture2D>(path));
        faces.emplace_back(textures.back().get());
        all.push_back(textures.back().get());
      }
      sets.push_back(std::move(faces));
    }
  }
  std::vector<std::unique_ptr<Texture2D>> textures;
  std::vector<Texture2D*> all;
  std::vector<CubeFacesPanoRenderer::TextureArray> sets;
};

struct Memory {
  double residentMiB = 0;
  double budgetMiB = 0;  // the budget's count of its kept textures
  double texturesMiB = 0;  // every texture of the walk, CPU and GPU

  void TakeLarger(const Memory& other) {
    residentMiB = std::max(residentMiB, other.residentMiB);
    budgetMiB = std::max(budgetMiB, other.budgetMiB);
    texturesMiB = std::max(texturesMiB, other.texturesMiB);
  }
};

Memory Measure(engine::World& world, const std::vector<std::unique_ptr<Poi>>& pois) {
  std::size_t bytes = 0;
  for (const auto& poi : pois)
    for (const Texture2D* texture : poi->all) bytes += texture->cpuBytes() + texture->gpuBytes();
  return {ResidentMiB(), static_cast<double>(engine::TextureBudget::Of(world).residentBytes().total()) / kMiB,
          static_cast<double>(bytes) / kMiB};
}

// Draws until all six faces of the set are on the GPU, then a few frames
// more. False when a face cannot be loaded.
bool DrawFaceSet(engine::World& world, CubeFacesPanoRenderer& panorama, const CubeFacesPanoRenderer::TextureArray& set,
                 const std::vector<std::unique_ptr<Poi>>& pois, Memory& peak) {
  panorama.SetTextures(set);
  auto& loader = engine::TextureLoader::Of(world);
  auto drawn = [&set] { return std::ranges::all_of(set, [](const auto& face) { return face->isResident(); }); };
  for (int after = 0; after < kFramesShown; after += drawn() ? 1 : 0) {
    world.Step(1.0f / 60);
    peak.TakeLarger(Measure(world, pois));
    loader.WaitIdle();
    for (const auto& face : set)
      if (face->loadState() == Texture2D::LoadState::Failed) return false;
  }
  return true;
}

// range(0): the budget's resident panoramas (0: no budget); range(1): the POIs walked.
void BM_WalkPois(benchmark::State& state) {
  FaceSetFiles();
  engine::Window window({.width = 256, .height = 256, .headless = true, .vsync = false});
  engine::World world;
  engine::Renderer renderer(world, window);
  engine::TextureBudget::Of(world).SetResidentPanoramas(static_cast<int>(state.range(0)));
  world.CreateGameObject("Tavrel Camera").AddComponent<engine::Camera>().SetFieldOfView(90);
  auto& panorama = CubeFacesPanoRenderer::Create(CubeFacesPanoRenderer::TextureArray(6), {10, 10, 10}, world);
  world.Step(1.0f / 60);  // shaders and the mesh reach the GPU first
  const double baseline = ResidentMiB();
  Memory peak;
  double onePanoramaMiB = 0;

  for (auto _ : state) {
    std::vector<std::unique_ptr<Poi>> pois;
    for (int index = 0; index < state.range(1); ++index) {
      pois.push_back(std::make_unique<Poi>(index));
      const Poi& poi = *pois.back();
      engine::TextureBudget::Of(world).Show(&poi, poi.all);
      for (const auto& set : poi.sets)
        if (!DrawFaceSet(world, panorama, set, pois, peak)) return state.SkipWithError("a face could not be loaded");
      double shown = 0;
      for (const Texture2D* texture : poi.all) shown += static_cast<double>(texture->gpuBytes()) / kMiB;
      onePanoramaMiB = std::max(onePanoramaMiB, shown);
    }
    panorama.SetTextures(CubeFacesPanoRenderer::TextureArray(6));
    for (const auto& poi : pois) engine::TextureBudget::Of(world).Forget(poi.get());
  }

  const double goal = 2 * onePanoramaMiB;
  state.counters["baseline_MiB"] = baseline;
  state.counters["peak_rss_MiB"] = peak.residentMiB;
  state.counters["peak_over_baseline_MiB"] = peak.residentMiB - baseline;
  state.counters["one_panorama_MiB"] = onePanoramaMiB;
  state.counters["goal_MiB"] = goal;
  state.counters["over_goal"] = (peak.residentMiB - baseline) / goal;
  state.counters["peak_textures_MiB"] = peak.texturesMiB;
  state.counters["peak_budget_resident_MiB"] = peak.budgetMiB;
  state.counters["process_peak_rss_MiB"] = PeakResidentMiBSinceStart();
}
// The bounded walks first: the process's lifetime peak is then theirs. The
// same peak after 10 and 30 POIs shows it does not grow with the walk.
BENCHMARK(BM_WalkPois)
    ->ArgNames({"resident", "pois"})
    ->Args({2, 10})
    ->Args({2, 30})
    ->Args({0, 30})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
