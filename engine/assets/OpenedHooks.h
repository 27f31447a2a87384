#pragma once
// Code that completes a tour's data assets once they have all been read and
// their references resolved, before any scene loads (a map layer with a
// GeoJSON file and no stored features imports them). Modules register their
// hook at start-up, as media loaders do:
//   static const bool registered = engine::RegisterOpenedHook([](AssetStore& store) { ... });
#include <functional>

namespace engine {

class AssetStore;

using OpenedHook = std::function<void(AssetStore&)>;

bool RegisterOpenedHook(OpenedHook hook);
// Runs every hook in registration order; an exception from one is reported
// and the next still runs.
void RunOpenedHooks(AssetStore& store);

}  // namespace engine
