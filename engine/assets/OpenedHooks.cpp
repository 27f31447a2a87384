/*
 * Holds the registered hooks and runs each inside the World's Guarded call.
 */
#include "engine/assets/OpenedHooks.h"

#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
std::vector<OpenedHook>& Hooks() {
  // Built on first use, so hooks can be registered during static initialisation.
  static std::vector<OpenedHook> hooks;
  return hooks;
}
}  // namespace

bool RegisterOpenedHook(OpenedHook hook) {
  Hooks().push_back(std::move(hook));
  return true;
}

void RunOpenedHooks(AssetStore& store) {
  for (const OpenedHook& hook : Hooks()) store.world().Guarded("AssetStore.Open", [&] { hook(store); });
}

}  // namespace engine
