/*
 * Looks members up by scanning them in the order they were added, so the first match wins when a
 * name or number repeats.
 */
#include "engine/reflect/EnumInfo.h"

namespace engine::reflect {

std::optional<std::int64_t> EnumInfo::ValueOf(std::string_view member) const {
  for (const auto& [name, value] : _members)
    if (name == member) return value;
  return std::nullopt;
}

const std::string* EnumInfo::NameOf(std::int64_t value) const {
  for (const auto& [name, number] : _members)
    if (number == value) return &name;
  return nullptr;
}

std::string EnumInfo::Describe() const {
  std::string text = "one of";
  // With no members the text stays "one of".
  for (std::size_t i = 0; i < _members.size(); ++i) text += (i ? ", " : " ") + _members[i].first;
  return text;
}

}  // namespace engine::reflect
