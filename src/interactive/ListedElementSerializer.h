#pragma once
// Elements listed in tour data: each list entry is an object of the element's
// fields, read into a new element that the list then owns.
#include <memory>

#include "engine/reflect/Serializer.h"

namespace engine::reflect {

template <class T>
  requires std::is_base_of_v<Object, T>
struct Serializer<std::shared_ptr<T>> {
  static void Read(const Json& json, std::shared_ptr<T>& value, ReadContext& context) {
    const ClassInfo* info = Registry::Instance().Of<T>();
    if (!json.is_object()) return context.Expected(Describe(), json);
    value = std::make_shared<T>();
    info->ReadFields(*value, json, context);
  }
  static Json Write(const std::shared_ptr<T>& value, WriteContext& context) {
    if (!value) return Json::object();
    return Registry::Instance().Of<T>()->WriteFields(*value, context);
  }
  static std::string Describe() { return "an object of " + Registry::Instance().Of<T>()->name() + " fields"; }
};

}  // namespace engine::reflect
