/*
 * Keeps an enumeration's members as a plain list in the order Add was called; the lookups by name
 * and number and the description all read it.
 */
#pragma once
// A registered enumeration: member names and their numbers.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::reflect {

class EnumInfo {
 public:
  explicit EnumInfo(std::string name) : _name(std::move(name)) {}

  const std::string& name() const { return _name; }
  void Add(std::string member, std::int64_t value) { _members.emplace_back(std::move(member), value); }

  std::optional<std::int64_t> ValueOf(std::string_view member) const;
  // Points into _members, so it holds only until the next Add; null when no member has the number.
  const std::string* NameOf(std::int64_t value) const;
  // "one of POI, HOTSPOT, TEXT"
  std::string Describe() const;
  const std::vector<std::pair<std::string, std::int64_t>>& members() const { return _members; }

 private:
  std::string _name;
  std::vector<std::pair<std::string, std::int64_t>> _members;
};

}  // namespace engine::reflect
