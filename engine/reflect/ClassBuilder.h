#pragma once
// Builds a class's registration, one call a field or method:
//   ClassBuilder<FloatVariable, Variable<float>>("FloatVariable")
//     .field("_value", &FloatVariable::_value)
//     .method("SetValue", &FloatVariable::SetValue);
// REFLECT_CLASS (Reflect.h) writes the first line.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>

#include "engine/reflect/Argument.h"
#include "engine/reflect/ClassInfo.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/Serializer.h"

namespace engine::reflect {

struct Registration {
  const ClassInfo* info = nullptr;
};

// "promenade::FloatVariable" -> "FloatVariable"
std::string BareName(std::string_view spelled);

namespace detail {

// The class and parameters of an invocable method: a member function (const
// or not, of the class or a base) or a function taking the object first.
template <class F>
struct Callable;
template <class R, class C, class... A>
struct Callable<R (C::*)(A...)> {
  using Self = C;
  using Args = std::tuple<A...>;
};
template <class R, class C, class... A>
struct Callable<R (C::*)(A...) const> : Callable<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct Callable<R (C::*)(A...) noexcept> : Callable<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct Callable<R (C::*)(A...) const noexcept> : Callable<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct Callable<R (*)(C&, A...)> {
  using Self = C;
  using Args = std::tuple<A...>;
};

// A getter's value without its optional: none becomes the empty value.
template <class R>
struct Unoptional {
  using type = R;
  static R Take(R&& value) { return std::move(value); }
};
template <class V>
struct Unoptional<std::optional<V>> {
  using type = V;
  static V Take(std::optional<V>&& value) { return value ? std::move(*value) : V{}; }
};

}  // namespace detail

template <class Class, class... Bases>
class ClassBuilder {
  static_assert((std::is_base_of_v<Bases, Class> && ...), "each base must be a base class of the registered class");
  static constexpr bool kObject = std::is_base_of_v<Object, Class>;

 public:
  explicit ClassBuilder(std::string name) {
    _info = &Registry::Instance().Add(std::make_unique<ClassInfo>(
        std::move(name), std::type_index(typeid(Class)), std::vector<std::type_index>{std::type_index(typeid(Bases))...},
        MakeFactory(), MakeCast()));
  }

  // A data member of the class or of one of its bases.
  template <class M, class C>
    requires std::is_base_of_v<C, Class>
  ClassBuilder& field(std::string name, M C::*member) {
    M Class::*own = member;
    _info->AddField(std::make_unique<FieldInfo>(
        std::move(name), Describe<M>(),
        [own](void* owner, const Json& json, ReadContext& context) {
          Serializer<M>::Read(json, static_cast<Class*>(owner)->*own, context);
        },
        [own](const void* owner, WriteContext& context) {
          return Serializer<M>::Write(static_cast<const Class*>(owner)->*own, context);
        }));
    return *this;
  }

  // A value read through a getter and stored through a setter. The setter
  // runs once the references in the value are resolved, and only when the
  // value read without problems.
  template <class Get, class Set>
  ClassBuilder& property(std::string name, Get getter, Set setter) {
    using V = std::remove_cvref_t<std::invoke_result_t<Get, const Class&>>;
    _info->AddField(std::make_unique<FieldInfo>(
        std::move(name), Describe<V>(),
        [getter, setter](void* owner, const Json& json, ReadContext& context) {
          Class& self = *static_cast<Class*>(owner);
          auto value = std::make_shared<V>(std::invoke(getter, std::as_const(self)));
          std::size_t before = context.problemCount();
          Serializer<V>::Read(json, *value, context);
          if (context.problemCount() != before) return;
          context.Defer([&self, value, setter] { std::invoke(setter, self, *value); });
        },
        [getter](const void* owner, WriteContext& context) {
          return Serializer<V>::Write(std::invoke(getter, *static_cast<const Class*>(owner)), context);
        }));
    return *this;
  }

  // A method with no argument or one, callable from persistent calls.
  template <class F>
  ClassBuilder& method(std::string name, F function) {
    using Traits = detail::Callable<F>;
    using Args = typename Traits::Args;
    static_assert(std::is_base_of_v<typename Traits::Self, Class>, "the method must belong to the class or a base");
    static_assert(std::tuple_size_v<Args> <= 1, "invocable methods take no argument or one");
    if constexpr (std::tuple_size_v<Args> == 0) {
      _info->AddMethod(std::make_unique<MethodInfo>(std::move(name), std::nullopt, [function](void* owner, const void*) {
        std::invoke(function, *static_cast<Class*>(owner));
      }));
    } else {
      using P = std::tuple_element_t<0, Args>;
      using Stored = typename ArgumentTraits<P>::Stored;
      ArgumentInfo argument{
          std::type_index(typeid(Stored)), Describe<Stored>(),
          [](const Json& json, ReadContext& context) -> std::shared_ptr<void> {
            auto stored = std::make_shared<Stored>();
            Serializer<Stored>::Read(json, *stored, context);
            return stored;
          },
          [](const void* stored, WriteContext& context) {
            return Serializer<Stored>::Write(*static_cast<const Stored*>(stored), context);
          }};
      _info->AddMethod(std::make_unique<MethodInfo>(
          std::move(name), std::move(argument), [function](void* owner, const void* stored) {
            std::invoke(function, *static_cast<Class*>(owner),
                        ArgumentTraits<P>::Pass(*static_cast<const Stored*>(stored)));
          }));
    }
    return *this;
  }

  // A field registered above that every description must set (see
  // ClassInfo::AddRequired).
  ClassBuilder& required(std::string name) {
    _info->AddRequired(std::move(name));
    return *this;
  }

  // A value persistent calls may take as their argument (GetterInfo.h).
  template <class Get>
  ClassBuilder& getter(std::string name, Get function)
    requires kObject
  {
    using R = std::remove_cvref_t<std::invoke_result_t<Get, const Class&>>;
    using Plain = typename detail::Unoptional<R>::type;
    using Stored = typename ArgumentTraits<Plain>::Stored;
    _info->AddGetter(std::make_unique<GetterInfo>(
        std::move(name), std::type_index(typeid(Stored)), Describe<Stored>(),
        [function](const void* owner) -> std::shared_ptr<void> {
          R value = std::invoke(function, *static_cast<const Class*>(owner));
          return std::make_shared<Stored>(ArgumentTraits<Plain>::Store(detail::Unoptional<R>::Take(std::move(value))));
        },
        [](const void* stored, WriteContext& context) {
          return Serializer<Stored>::Write(*static_cast<const Stored*>(stored), context);
        }));
    return *this;
  }

  // A test of the whole object once it is read (see ClassInfo::Check).
  ClassBuilder& check(std::function<void(const Class&, ReadContext&)> test)
    requires kObject
  {
    _info->AddCheck([test = std::move(test)](const Object& object, ReadContext& context) {
      test(dynamic_cast<const Class&>(object), context);
    });
    return *this;
  }

  operator Registration() const { return {_info}; }

 private:
  static ClassInfo::Factory MakeFactory() {
    if constexpr (kObject && std::is_default_constructible_v<Class> && !std::is_abstract_v<Class>) {
      return [] { return std::unique_ptr<Object>(std::make_unique<Class>()); };
    } else {
      return nullptr;
    }
  }
  static ClassInfo::Cast MakeCast() {
    if constexpr (kObject) {
      return [](Object& object) -> void* { return dynamic_cast<Class*>(&object); };
    } else {
      return nullptr;
    }
  }

  ClassInfo* _info;
};

struct EnumRegistration {
  const EnumInfo* info = nullptr;
};

template <class E>
class EnumBuilder {
  static_assert(std::is_enum_v<E>);

 public:
  explicit EnumBuilder(std::string name)
      : _info(&Registry::Instance().AddEnum(std::type_index(typeid(E)), std::make_unique<EnumInfo>(std::move(name)))) {}
  EnumBuilder& value(std::string member, E value) {
    _info->Add(std::move(member), static_cast<std::int64_t>(value));
    return *this;
  }
  operator EnumRegistration() const { return {_info}; }

 private:
  EnumInfo* _info;
};

}  // namespace engine::reflect
