// libFuzzer target for the tour loader: one small JSON document is read as
// tour.json, as a data-asset file, as a scene and as a template; what loads
// is copied with Instantiate and run for a frame. Any input must end in
// reported problems, never in a crash, a hang or undefined behaviour.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/assets/Instantiate.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/World.h"
#include "fuzz/ScratchFolder.h"
#include "tests/support/TourClasses.h"

namespace fuzz {

enum class Kind { FIRST = 1, SECOND = 2 };

struct Entry {
  std::string label;
  std::vector<float> weights;
  engine::Ref<engine::Object> link;
};

// A data asset with a field of every kind, so every reader meets the input.
class Everything : public engine::Object {
 public:
  bool flag = false;
  std::int32_t number = 0;
  double precise = 0;
  std::optional<std::string> maybe;
  Kind kind = Kind::FIRST;
  engine::Vector2 position2{};
  engine::Quaternion rotation;
  engine::Color color;
  engine::AnimationCurve curve;
  std::set<Kind> kinds;
  std::map<Kind, std::string> names;
  std::map<engine::Ref<Everything>, Entry> table;
  std::vector<Entry> entries;
  engine::Json any;
  engine::Response<float> onChange;
  void Set(float value) { precise = value; }
};

}  // namespace fuzz

using fuzz::Entry;
using fuzz::Everything;
REFLECT_ENUM(fuzz::Kind, FIRST, SECOND);
REFLECT_RECORD(Entry).field("label", &Entry::label).field("weights", &Entry::weights).field("link", &Entry::link);
REFLECT_CLASS(Everything)
    .field("flag", &Everything::flag)
    .field("number", &Everything::number)
    .field("precise", &Everything::precise)
    .field("maybe", &Everything::maybe)
    .field("kind", &Everything::kind)
    .field("position2", &Everything::position2)
    .field("rotation", &Everything::rotation)
    .field("color", &Everything::color)
    .field("curve", &Everything::curve)
    .field("kinds", &Everything::kinds)
    .field("names", &Everything::names)
    .field("table", &Everything::table)
    .field("entries", &Everything::entries)
    .field("any", &Everything::any)
    .field("onChange", &Everything::onChange)
    .method("Set", &Everything::Set);

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& file, std::string_view content) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
}

const fs::path& Tour() {
  static const fs::path tour = [] {
    const fs::path& root = promenade::fuzz::ScratchFolder();
    Write(root / "media" / "a.txt", "text");
    Write(root / "media" / "a.pic", "PIC");
    return root;
  }();
  return tour;
}

void LoadAndRun(const fs::path& tour, const std::string& scene) {
  engine::World world;
  auto& store = engine::AssetStore::Of(world);
  store.SetLogProblems(false);
  if (!store.Open(tour)) return;
  engine::SceneLoad loaded = store.LoadScene(scene);
  store.Prefab("prefabs/fuzz.json");
  for (engine::GameObject* root : store.templates()) engine::Instantiate(*root);
  for (engine::GameObject* root : loaded.roots) engine::Instantiate(*root);
  for (auto* everything : store.FindAll<Everything>()) everything->onChange.Invoke(1);
  world.Step(1.0f / 60.0f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  const fs::path& tour = Tour();
  Write(tour / "tour.json", R"({"name": "fuzz", "startScene": "scenes/fuzz.json"})");
  Write(tour / "assets" / "fuzz.json", text);
  Write(tour / "scenes" / "fuzz.json", text);
  Write(tour / "prefabs" / "fuzz.json", text);
  LoadAndRun(tour, "scenes/fuzz.json");
  Write(tour / "tour.json", text);
  LoadAndRun(tour, "scenes/fuzz.json");
  return 0;
}
