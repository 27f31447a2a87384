#pragma once
// The data layer's view of the assets loaded with the tour: found without a
// reference (the localization settings) and told apart from assets made at
// run time. Seam: until the asset store (engine/assets) is merged on this
// branch, whoever loads assets lists them here; the list lives in the World.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace promenade {

class LoadedAssets {
 public:
  static void Add(engine::Object& asset);
  static bool IsStored(const engine::Object& asset);
  static const std::vector<engine::Ref<engine::Object>>& All();
};

// The first live loaded asset of type T (or a subtype), or none.
template <class T>
engine::Ref<T> FirstLoaded() {
  for (const auto& asset : LoadedAssets::All())
    if (auto* found = dynamic_cast<T*>(asset.get())) return engine::Ref<T>(found);
  return {};
}

}  // namespace promenade
