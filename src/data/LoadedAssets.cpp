/*
 * Keeps the list of loaded assets in the current World, so another World has its own. Membership
 * is decided by address, never by content.
 */
#include "src/data/LoadedAssets.h"

#include <algorithm>

#include "engine/scene/World.h"

namespace promenade {

namespace {
struct Loaded {
  std::vector<engine::Ref<engine::Object>> assets;
};
Loaded& State() { return engine::World::Current().State<Loaded>(); }
}  // namespace

void LoadedAssets::Add(engine::Object& asset) { State().assets.emplace_back(asset); }

bool LoadedAssets::IsStored(const engine::Object& asset) {
  const auto& assets = State().assets;
  return std::any_of(assets.begin(), assets.end(), [&](const auto& loaded) { return loaded.get() == &asset; });
}

// Refers to the live list: an Add during iteration can invalidate the iterators.
const std::vector<engine::Ref<engine::Object>>& LoadedAssets::All() { return State().assets; }

}  // namespace promenade
