#pragma once
// The name a type goes by in tour files and messages ("Panorama").
// Seam: until the reflection registry (engine/reflect) is merged on this
// branch, it is the type's short C++ name.
#include <string>
#include <typeinfo>

#include "engine/core/Object.h"

namespace promenade {

inline std::string TypeNameOf(const std::type_info& type) { return engine::ShortTypeName(type); }

}  // namespace promenade
