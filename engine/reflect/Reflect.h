#pragma once
// Registering classes, records and enumerations with the type registry, one
// short declaration next to the class, one line a field:
//
//   // FloatVariable.cpp, outside any namespace
//   using promenade::FloatVariable;
//   REFLECT_CLASS(FloatVariable, promenade::Variable<float>)
//     .field("_value", &FloatVariable::_value)
//     .field("_onValueChanged", &FloatVariable::_onValueChanged)
//     .method("SetValue", &FloatVariable::SetValue);
//
// A class whose private members are registered says REFLECTED(FloatVariable);
// in its body (engine/reflect/Access.h). REFLECT_CLASS names the class by its
// bare name; REFLECT_CLASS_NAMED gives the name (the role-qualified
// "actions.SetPanTilt" where two classes share one). REFLECT_RECORD registers a
// plain struct held inside assets and components. REFLECT_ENUM lists members.
// REFLECT_CLASS and REFLECT_RECORD go at global scope (outside namespaces).
#include "engine/reflect/Access.h"
#include "engine/reflect/ClassBuilder.h"

#define REFLECT_CLASS(Type, ...) REFLECT_CLASS_NAMED(Type, ::engine::reflect::BareName(#Type) __VA_OPT__(, ) __VA_ARGS__)

#define REFLECT_CLASS_NAMED(Type, name, ...)                                                  \
  template <>                                                                                 \
  const ::engine::reflect::Registration engine::reflect::Access<Type>::registration =         \
      ::engine::reflect::ClassBuilder<Type __VA_OPT__(, ) __VA_ARGS__>(name)

#define REFLECT_RECORD(Type) REFLECT_CLASS(Type)

// REFLECT_ENUM(promenade::Content::ContentType, POI, HOTSPOT, TEXT); any namespace.
#define REFLECT_ENUM(Type, ...)                                                                            \
  static const ::engine::reflect::EnumRegistration PROMENADE_REFLECT_CONCAT(promenadeEnum_, __COUNTER__) = \
      ::engine::reflect::EnumBuilder<Type>(::engine::reflect::BareName(#Type))                             \
          __VA_OPT__(PROMENADE_REFLECT_EXPAND(PROMENADE_REFLECT_ENUM_VALUE(Type, __VA_ARGS__)))

#define PROMENADE_REFLECT_CONCAT_(a, b) a##b
#define PROMENADE_REFLECT_CONCAT(a, b) PROMENADE_REFLECT_CONCAT_(a, b)
#define PROMENADE_REFLECT_PARENS ()
#define PROMENADE_REFLECT_EXPAND(...) PROMENADE_REFLECT_EXPAND3(PROMENADE_REFLECT_EXPAND3(PROMENADE_REFLECT_EXPAND3(__VA_ARGS__)))
#define PROMENADE_REFLECT_EXPAND3(...) PROMENADE_REFLECT_EXPAND2(PROMENADE_REFLECT_EXPAND2(PROMENADE_REFLECT_EXPAND2(__VA_ARGS__)))
#define PROMENADE_REFLECT_EXPAND2(...) PROMENADE_REFLECT_EXPAND1(PROMENADE_REFLECT_EXPAND1(PROMENADE_REFLECT_EXPAND1(__VA_ARGS__)))
#define PROMENADE_REFLECT_EXPAND1(...) __VA_ARGS__
#define PROMENADE_REFLECT_ENUM_VALUE(Type, member, ...) \
  .value(#member, Type::member) __VA_OPT__(PROMENADE_REFLECT_ENUM_AGAIN PROMENADE_REFLECT_PARENS(Type, __VA_ARGS__))
#define PROMENADE_REFLECT_ENUM_AGAIN() PROMENADE_REFLECT_ENUM_VALUE
