/*
 * Keeps the descriptions of registered classes and enumerations for the whole process and looks
 * them up. Add enters each class in two maps, one by name that owns it and one by C++ type that
 * only points at it, so the two have to change together. Find and FindEnum give null when nothing
 * matches, while ClassOf falls back from an exact type match to a search through the classes.
 */
#include "engine/reflect/Registry.h"

#include <stdexcept>

#include "engine/core/Object.h"

namespace engine::reflect {

Registry& Registry::Instance() {
  static Registry registry;
  return registry;
}

ClassInfo& Registry::Add(std::unique_ptr<ClassInfo> info) {
  if (_byName.contains(info->name())) throw std::logic_error("Two classes are registered as " + info->name());
  if (_byType.contains(info->type())) throw std::logic_error("A C++ type is registered twice, now as " + info->name());
  ClassInfo& added = *info;
  // Both checks come first so that a throw leaves the maps unchanged. The raw pointer is taken
  // here because the next line moves info away.
  _byType.emplace(info->type(), info.get());
  _byName.emplace(info->name(), std::move(info));
  return added;
}

EnumInfo& Registry::AddEnum(std::type_index type, std::unique_ptr<EnumInfo> info) {
  if (_enums.contains(type)) throw std::logic_error("An enumeration is registered twice, now as " + info->name());
  return *_enums.emplace(type, std::move(info)).first->second;
}

const ClassInfo* Registry::Find(std::string_view name) const {
  auto found = _byName.find(name);
  return found == _byName.end() ? nullptr : found->second.get();
}

const ClassInfo* Registry::Find(std::type_index type) const {
  auto found = _byType.find(type);
  return found == _byType.end() ? nullptr : found->second;
}

const ClassInfo* Registry::ClassOf(const Object& object) const {
  if (const ClassInfo* exact = Find(std::type_index(typeid(object)))) return exact;
  // The most derived registered class the object is an instance of.
  const ClassInfo* best = nullptr;
  // A class replaces the best so far only if it passes IsA against it; of two unrelated bases the
  // first by name stays.
  for (const auto& [name, info] : _byName)
    if (!info->isRecord() && info->CastObject(object) && (!best || info->IsA(*best))) best = info.get();
  return best;
}

const EnumInfo* Registry::FindEnum(std::type_index type) const {
  auto found = _enums.find(type);
  return found == _enums.end() ? nullptr : found->second.get();
}

std::vector<std::string> Registry::QualifiedNamesOf(std::string_view bareName) const {
  std::vector<std::string> names;
  // The dot keeps "Tilt" from matching "actions.SetPanTilt", and a match must also have something
  // before the dot.
  std::string suffix = "." + std::string(bareName);
  for (const auto& [name, info] : _byName)
    if (name.size() > suffix.size() && name.ends_with(suffix)) names.push_back(name);
  return names;
}

std::vector<const ClassInfo*> Registry::classes() const {
  std::vector<const ClassInfo*> all;
  for (const auto& [name, info] : _byName) all.push_back(info.get());
  return all;
}

}  // namespace engine::reflect
