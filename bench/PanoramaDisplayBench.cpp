// The panorama display's two operations on a panorama of two face sets with
// 20 hotspots each, its textures resident (run-time pictures, pixels kept):
// showing it (six main and six second textures handed over, the hotspot list
// cleared and 40 hotspots instantiated from their template and bound to
// their contents, a fade started), and a blend move within the pair of sets
// (the shader blend of six materials). Nothing is drawn.
#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "src/data/ContentGroup.h"
#include "src/data/ContentVariable.h"
#include "src/data/FloatVariable.h"
#include "src/data/Localization.h"
#include "src/data/Panorama.h"
#include "src/interactive/HotSpotManager.h"
#include "src/panorama/PanoramaDisplay.h"
#include "src/ui/UIContentEntry.h"
#include "src/viewer/CubeFacesPanoRenderer.h"

namespace {

using promenade::Content;

// Builds a complete panorama display in memory and times its two main calls on it. The scene's
// constructor wires the display to its variables, template and fader, fills a panorama with
// generated face sets, and shows it once before timing starts. A content variable leads to the
// point of interest, whose asset is the panorama, and a float variable gives the position between
// the face sets. Each benchmark builds its own scene and ends with a check that reports an error
// if the display is not in the expected state.
constexpr int kFaceSets = 2;
constexpr int kHotspotsPerSet = 20;
constexpr int kFaceSize = 512;

struct DisplayScene {
  DisplayScene() {
    localization._availableLanguages = {promenade::Localization::Language::FRENCH};
    engine::AssetStore::Of(world).AddRunTime(localization);
    engine::GameObject& panoramaObject = world.CreateGameObject("Panorama");
    panoramaObject.AddComponent<tavrel::renderers::CubeFacesPanoRenderer>();
    manager = &panoramaObject.AddComponent<tavrel::hotspots::HotSpotManager>();
    // The parent is inactive, so the template under it is not live in the scene itself and serves
    // only to be copied.
    engine::GameObject& templates = world.CreateGameObject("Templates", nullptr, false);
    engine::GameObject& hotspotTemplate = world.CreateGameObject("Hotspot", &templates.transform());
    hotspotTemplate.AddComponent<engine::BoxCollider>().SetSize({0.6f, 0.6f, 0.1f});
    hotspotTemplate.AddComponent<promenade::UIContentEntry>();
    world.CreateGameObject("Marker", &hotspotTemplate.transform());

    // Kept inactive until the fields below are set, so the display is not activated with its
    // variables and template still missing.
    engine::GameObject& object = world.CreateGameObject("Display", nullptr, false);
    display = &object.AddComponent<promenade::PanoramaDisplay>();
    display->_tavrelGameObject = &panoramaObject;
    display->_hotSpotImagePrefab = &hotspotTemplate;
    display->_currentPOIVariable = &currentPOI;
    display->_currentBlendVariable = &blend;
    display->faderImage = &world.CreateGameObject("Fader").AddComponent<engine::ui::CanvasGroup>();
    object.SetActive(true);
    world.Step(1.0f / 60);

    group.mainContentType = Content::ContentType::IMAGE;
    for (int set = 0; set < kFaceSets; ++set) panorama.faces.push_back(FaceSet(set));
    panorama.canBlend = true;
    poi._localizedAsset.SetDefault(&panorama);
    currentPOI.SetValue(&poi);
    // The pair of both sets, so each of the 40 hotspots is shown once.
    blend.SetValue(0.5f);
    // Showing the panorama once here means the timed calls replace a panorama already on display,
    // and the blend benchmark has materials to work on.
    display->SetCurrentPanorama();
    display->UpdateBlend();
  }

  // The returned faces refer to textures and hotspots by address, so the scene's containers own
  // them and must outlive their use.
  promenade::Panorama::CubeFaces FaceSet(int set) {
    promenade::Panorama::CubeFaces faces;
    // Each slot gets its own texture. The vector may move its unique pointers as it grows, but the
    // textures stay where they are.
    for (auto* slot : {&faces.top, &faces.front, &faces.left, &faces.back, &faces.right, &faces.bottom})
      *slot = textures.emplace_back(std::make_unique<engine::Texture2D>(kFaceSize, kFaceSize)).get();
    for (int i = 0; i < kHotspotsPerSet; ++i) {
      // A deque keeps its elements in place when one is added at the end, so the pointers taken
      // for earlier hotspots remain valid.
      Content& hotspot = hotspots.emplace_back();
      hotspot.id = "hs-" + std::to_string(set) + "-" + std::to_string(i);
      hotspot.type = Content::ContentType::HOTSPOT;
      // Spreads a set evenly round the circle, 360 / 20 = 18 degrees apart, with the second set 10
      // degrees off the first. Hotspot 5 of set 1 lands at {90, 10}.
      hotspot.location = {i * 360.0f / kHotspotsPerSet, set * 10.0f};
      hotspot._localizedAsset.SetDefault(&group);
      faces.hotspots.emplace_back(&hotspot);
    }
    return faces;
  }

  engine::World world;
  promenade::Localization localization;
  promenade::ContentVariable currentPOI;
  promenade::FloatVariable blend;
  promenade::ContentGroup group;
  promenade::Panorama panorama;
  Content poi;
  std::deque<Content> hotspots;
  std::vector<std::unique_ptr<engine::Texture2D>> textures;
  tavrel::hotspots::HotSpotManager* manager = nullptr;
  promenade::PanoramaDisplay* display = nullptr;
};

void SetCurrentPanorama(benchmark::State& state) {
  DisplayScene scene;
  engine::TweenEngine& tweens = engine::TweenEngine::Of(scene.world);
  for (auto _ : state) {
    scene.display->SetCurrentPanorama();
    state.PauseTiming();
    tweens.KillAll();  // the fades would pile up without frames
    state.ResumeTiming();
  }
  // Two sets of twenty make 40. The total must still be 40 after many calls, which shows that each
  // call replaces the earlier hotspots and does not add to them.
  if (scene.manager->Count() != kFaceSets * kHotspotsPerSet) state.SkipWithError("not every hotspot was placed");
}
BENCHMARK(SetCurrentPanorama)->Unit(benchmark::kMicrosecond);

void UpdateBlendWithinAPair(benchmark::State& state) {
  DisplayScene scene;
  float value = 0.3f;
  for (auto _ : state) {
    // Alternates between two values so that every iteration is a real change, starting with 0.7.
    // The exact comparison works because the variable only ever holds one of these same two
    // literals.
    value = value == 0.3f ? 0.7f : 0.3f;
    scene.blend.SetValue(value);
    scene.display->UpdateBlend();
  }
  benchmark::DoNotOptimize(scene.display->materials().front()->GetFloat("_Blend"));
  // Both values lie between set 0 and set 1, so the pair must still be 0 and 1. Any other pair
  // would mean that the loop had also timed a change of face sets.
  if (scene.panorama.primaryFacesIndex() != 0 || scene.panorama.secondaryFacesIndex() != 1)
    state.SkipWithError("the blend left the pair");
}
BENCHMARK(UpdateBlendWithinAPair)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
