#pragma once
// Member names of the registered enumerations ("GERMAN", "HOTSPOT"), as tour
// files and messages spell them; the number for a value without a member.
#include <string>
#include <type_traits>
#include <typeindex>

#include "engine/reflect/Registry.h"

namespace promenade {

template <class E>
std::string MemberName(E value) {
  static_assert(std::is_enum_v<E>);
  auto number = static_cast<std::int64_t>(value);
  const auto* info = engine::reflect::Registry::Instance().FindEnum(std::type_index(typeid(E)));
  const std::string* name = info ? info->NameOf(number) : nullptr;
  return name ? *name : std::to_string(number);
}

}  // namespace promenade
