// The current culture, one per World, for both builds' Culture.
#include <utility>

#include "engine/scene/World.h"
#include "engine/text/Culture.h"

namespace engine {

namespace {

struct CurrentCulture {
  Culture culture = Culture::System();
};

}  // namespace

const Culture& Culture::Current() {
  if (!World::HasCurrent()) {
    static const Culture system = System();
    return system;
  }
  return Current(World::Current());
}

const Culture& Culture::Current(World& world) { return world.State<CurrentCulture>().culture; }

void Culture::SetCurrent(World& world, Culture culture) { world.State<CurrentCulture>().culture = std::move(culture); }

}  // namespace engine
