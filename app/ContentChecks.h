#pragma once
// What a visitor would miss in a tour that reads without problems: a POI
// with no panorama or no position, a quiz with no right answer, a field set
// that nothing reads for its kind of content, and, when the tour offers the
// children's audience, a content a child would find empty in a language.
#include <vector>

#include "app/EventCycles.h"
#include "engine/reflect/Problem.h"

namespace engine {
class AssetStore;
}

namespace promenade {

engine::Problems CheckContent(const engine::AssetStore& store, const std::vector<SceneRoots>& scenes);

}  // namespace promenade
