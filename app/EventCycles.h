#pragma once
// Events whose listeners raise one another in a circle, as far as the stored
// wiring shows it: a listener's response that raises an event, or sets a
// variable whose change raises one. Such a circle never ends when it runs.
#include <string>
#include <vector>

#include "engine/reflect/Problem.h"

namespace engine {
class GameObject;
}

namespace promenade {

struct SceneRoots {
  std::string file;
  std::vector<engine::GameObject*> roots;
};

// One problem per circle found, in the file of the listener that closes it.
engine::Problems FindEventCycles(const std::vector<SceneRoots>& scenes);

}  // namespace promenade
