#pragma once
// The name a type goes by in tour files and messages ("Panorama"): its
// registered name, or its short C++ name when it is not registered.
#include <string>
#include <typeindex>
#include <typeinfo>

#include "engine/core/Object.h"
#include "engine/reflect/Registry.h"

namespace promenade {

inline std::string TypeNameOf(const std::type_info& type) {
  const auto* info = engine::reflect::Registry::Instance().Find(std::type_index(type));
  return info ? info->name() : engine::ShortTypeName(type);
}

}  // namespace promenade
