/*
 * Converts values between C++ and JSON by choosing a Serializer specialization from the type at
 * compile time. Containers, optionals and rotations hand their parts to the Serializer of the
 * part's type, and a type with no specialization goes through its ClassInfo in the Registry. Read
 * returns nothing: problems go to the ReadContext, and a caller that must know compares
 * problemCount before and after. References are handed to the context with a callback, and sets
 * and maps defer their filling, so those destinations must stay valid until the callbacks have
 * run.
 */
#pragma once
// How each field type is read from JSON and written back:
//   Serializer<T>::Read(json, value, context)  reports problems and leaves
//                                              the value as it was when the
//                                              JSON does not fit;
//   Serializer<T>::Write(value, context)       gives the JSON;
//   Serializer<T>::Describe()                  what the JSON should be.
// Any other class type is read as a registered record (REFLECT_RECORD).
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/ReadContext.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/WriteContext.h"

namespace engine::reflect {

// Enable serves the partial specializations that pick a whole family of types with enable_if: for
// int only the integral one survives substitution, and the floating-point and enumeration ones
// drop out.
template <class T, class Enable = void>
struct Serializer;


template <class T>
void Read(const Json& json, T& value, ReadContext& context) {
  Serializer<T>::Read(json, value, context);
}
template <class T>
Json Write(const T& value, WriteContext& context) {
  return Serializer<T>::Write(value, context);
}
template <class T>
std::string Describe() {
  return Serializer<T>::Describe();
}

// By default a type is a record: a plain struct registered with
// REFLECT_RECORD, read as an object of its fields.
template <class T, class Enable>
struct Serializer {
  // Refuses pointers and engine objects while compiling, rather than at the registry lookup when
  // the program runs.
  static_assert(std::is_class_v<T> && !std::is_base_of_v<Object, T>,
                "fields hold values, records or Ref<T>; engine objects are referenced through Ref<T>");
  static void Read(const Json& json, T& value, ReadContext& context) {
    const ClassInfo* info = Registry::Instance().Of<T>();
    if (!info) return context.Report("the type " + ShortTypeName(typeid(T)) + " is not registered for reading");
    if (!json.is_object()) return context.Expected("an object of " + info->name() + " fields", json);
    info->ReadRecordFields(&value, json, context);
  }
  static Json Write(const T& value, WriteContext& context) {
    const ClassInfo* info = Registry::Instance().Of<T>();
    // An unregistered type has no known fields and gives {}.
    return info ? info->WriteRecordFields(&value, context) : Json::object();
  }
  static std::string Describe() {
    const ClassInfo* info = Registry::Instance().Of<T>();
    return "an object of " + (info ? info->name() : ShortTypeName(typeid(T))) + " fields";
  }
};


namespace detail {
// A JSON number as a finite T; none for anything else, out-of-range values included.
template <class T>
std::optional<T> FiniteNumber(const Json& json) {
  if (!json.is_number()) return std::nullopt;
  double number = json.get<double>();
  // The range is checked before the cast because a double beyond T's range has no defined
  // conversion. For float, 1e39 is refused, since the largest float is about 3.4e38.
  if (!std::isfinite(number) || std::fabs(number) > static_cast<double>(std::numeric_limits<T>::max())) return std::nullopt;
  return static_cast<T>(number);
}
}  // namespace detail

template <>
struct Serializer<bool> {
  static void Read(const Json& json, bool& value, ReadContext& context) {
    if (!json.is_boolean()) return context.Expected(Describe(), json);
    value = json.get<bool>();
  }
  static Json Write(bool value, WriteContext&) { return value; }
  static std::string Describe() { return "true or false"; }
};

template <class T>
struct Serializer<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  // Integers are compared as 64-bit integers, not as doubles, which hold every whole number
  // exactly only up to 2^53. A number stored as floating point is taken if it is whole, so 3.0
  // reads as 3 and 3.5 is refused.
  static void Read(const Json& json, T& value, ReadContext& context) {
    double number = 0;
    if (json.is_number_integer() || json.is_number_unsigned()) {
      // is_number_integer is also true for unsigned numbers, so the two are told apart here. For
      // std::int8_t, a parsed 200 is unsigned and over 127, while -200 goes to InRange and falls
      // below -128; both are refused.
      if (json.is_number_unsigned() ? json.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<T>::max())
                                    : !InRange(json.get<std::int64_t>()))
        return context.Expected(Describe(), json);
      value = json.is_number_unsigned() ? static_cast<T>(json.get<std::uint64_t>()) : static_cast<T>(json.get<std::int64_t>());
      return;
    }
    if (json.is_number_float()) number = json.get<double>();
    if (!json.is_number_float() || number != std::floor(number) || !InRange(number)) return context.Expected(Describe(), json);
    value = static_cast<T>(number);
  }
  static Json Write(T value, WriteContext&) { return value; }
  static std::string Describe() {
    return "a whole number from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
           std::to_string(std::numeric_limits<T>::max());
  }

 private:
  template <class N>
  static bool InRange(N number) {
    // For std::int64_t, max as a double is already 2^63 and adding 1 leaves it there, so the
    // strict < refuses 2^63, which would overflow the cast.
    if constexpr (std::is_floating_point_v<N>) {
      // max + 1 is exact in a double where max itself may round up.
      return number >= static_cast<double>(std::numeric_limits<T>::min()) &&
             number < static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
    } else {
      if constexpr (std::is_signed_v<T>) {
        return number >= std::numeric_limits<T>::min() && number <= std::numeric_limits<T>::max();
      } else {
        // The sign is tested first: cast to std::uint64_t, -1 would become 2^64 - 1 and pass when
        // T is std::uint64_t.
        return number >= 0 && static_cast<std::uint64_t>(number) <= std::numeric_limits<T>::max();
      }
    }
  }
};

template <class T>
struct Serializer<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void Read(const Json& json, T& value, ReadContext& context) {
    std::optional<T> number = detail::FiniteNumber<T>(json);
    if (!number) return context.Expected(Describe(), json);
    value = *number;
  }
  static Json Write(T value, WriteContext&) { return value; }
  static std::string Describe() { return "a number"; }
};

template <>
struct Serializer<std::string> {
  static void Read(const Json& json, std::string& value, ReadContext& context) {
    if (!json.is_string()) return context.Expected(Describe(), json);
    value = json.get<std::string>();
  }
  static Json Write(const std::string& value, WriteContext&) { return value; }
  static std::string Describe() { return "a string"; }
};

// Any JSON value, kept as it is (GeoJSON properties, free-form data).
template <>
struct Serializer<Json> {
  static void Read(const Json& json, Json& value, ReadContext&) { value = json; }
  static Json Write(const Json& value, WriteContext&) { return value; }
  static std::string Describe() { return "any JSON value"; }
};

// null is none.
template <class T>
struct Serializer<std::optional<T>> {
  static void Read(const Json& json, std::optional<T>& value, ReadContext& context) {
    if (json.is_null()) {
      value.reset();
      return;
    }
    if (!value) value.emplace();
    // Reads into the optional's own storage rather than a local, because a Ref, set or map inside
    // is written again later through its address.
    Serializer<T>::Read(json, *value, context);
  }
  static Json Write(const std::optional<T>& value, WriteContext& context) {
    return value ? Serializer<T>::Write(*value, context) : Json(nullptr);
  }
  static std::string Describe() { return Serializer<T>::Describe() + " or null"; }
};

// Enumerations: by member name, or by number. Unregistered ones by number only.
template <class T>
struct Serializer<T, std::enable_if_t<std::is_enum_v<T>>> {
  using Underlying = std::underlying_type_t<T>;
  // A registered enumeration takes only numbers that belong to a member; without registration
  // there are no names to check against, and a number is enough if it fits the underlying type. A
  // string that names no member falls through to the report at the end.
  static void Read(const Json& json, T& value, ReadContext& context) {
    const EnumInfo* info = Registry::Instance().FindEnum(typeid(T));
    if (json.is_string() && info) {
      if (auto number = info->ValueOf(json.get<std::string>())) {
        value = static_cast<T>(*number);
        return;
      }
    } else if (json.is_number_integer() || json.is_number_unsigned()) {
      Underlying number{};
      std::size_t before = context.problemCount();
      Serializer<Underlying>::Read(json, number, context);
      // The underlying type's Read has already reported the problem, so leaving here avoids a
      // second report for the same value.
      if (context.problemCount() != before) return;
      if (!info || info->NameOf(static_cast<std::int64_t>(number))) {
        value = static_cast<T>(number);
        return;
      }
    }
    context.Expected(Describe(), json);
  }
  static Json Write(T value, WriteContext&) {
    const EnumInfo* info = Registry::Instance().FindEnum(typeid(T));
    auto number = static_cast<std::int64_t>(value);
    if (const std::string* name = info ? info->NameOf(number) : nullptr) return *name;
    return number;
  }
  static std::string Describe() {
    const EnumInfo* info = Registry::Instance().FindEnum(typeid(T));
    return info ? info->Describe() + " (or its number)" : "a whole number";
  }
};

// Vectors: [x, y(, z(, w))] or {"x": ..., "y": ...}.
template <glm::length_t N>
struct Serializer<glm::vec<N, float, glm::defaultp>> {
  using Vector = glm::vec<N, float, glm::defaultp>;
  // Each component is looked up by position in a list or by axis name in an object. A list must
  // have exactly N entries, and an object needs each of the N axes: {"x": 1, "y": 2} is refused
  // for three components, while further names are ignored.
  static void Read(const Json& json, Vector& value, ReadContext& context) {
    static constexpr const char* kAxes[] = {"x", "y", "z", "w"};
    // Components go into a copy, so a bad one halfway leaves value untouched.
    Vector read = value;
    for (glm::length_t i = 0; i < N; ++i) {
      const Json* component = nullptr;
      if (json.is_array() && json.size() == static_cast<std::size_t>(N)) component = &json[static_cast<std::size_t>(i)];
      if (json.is_object() && json.contains(kAxes[i])) component = &json[kAxes[i]];
      std::optional<float> number = component ? detail::FiniteNumber<float>(*component) : std::nullopt;
      if (!number) return context.Expected(Describe(), json);
      read[i] = *number;
    }
    value = read;
  }
  static Json Write(const Vector& value, WriteContext&) {
    Json json = Json::array();
    for (glm::length_t i = 0; i < N; ++i) json.push_back(value[i]);
    return json;
  }
  static std::string Describe() { return "a list of " + std::to_string(N) + " numbers"; }
};

// Rotations as Euler angles in degrees, [x, y, z].
template <>
struct Serializer<Quaternion> {
  static void Read(const Json& json, Quaternion& value, ReadContext& context) {
    Vector3 degrees = value.eulerAngles();
    std::size_t before = context.problemCount();
    Serializer<Vector3>::Read(json, degrees, context);
    // Converting only after a successful read keeps the old rotation exactly, instead of sending
    // it through Euler angles and back.
    if (context.problemCount() == before) value = Quaternion::Euler(degrees);
  }
  static Json Write(const Quaternion& value, WriteContext& context) {
    return Serializer<Vector3>::Write(value.eulerAngles(), context);
  }
  static std::string Describe() { return "Euler angles in degrees [x, y, z]"; }
};

// Colours: [r, g, b(, a)] in 0..1, or "#rrggbb(aa)".
template <>
struct Serializer<Color> {
  static void Read(const Json& json, Color& value, ReadContext& context);
  static Json Write(const Color& value, WriteContext&) { return Json::array({value.r, value.g, value.b, value.a}); }
  static std::string Describe() { return "a colour [r, g, b, a] or \"#rrggbbaa\""; }
};

// Curves: a list of keys {"time", "value", "inTangent", "outTangent"}.
template <>
struct Serializer<AnimationCurve> {
  static void Read(const Json& json, AnimationCurve& value, ReadContext& context);
  static Json Write(const AnimationCurve& value, WriteContext&);
  static std::string Describe() { return "a list of keys {\"time\", \"value\", \"inTangent\", \"outTangent\"}"; }
};

// References: {"$ref": id}, {"$object": path(, "$component": class)}, {"$file": path},
// {"$prefab": path}, or null for none. Resolved when the document is finished.
template <class T>
struct Serializer<Ref<T>> {
  static void Read(const Json& json, Ref<T>& value, ReadContext& context) {
    // The callback receives the target object, or null for none, and returns false when the object
    // is not a T, leaving value as it was. It captures value by reference, so the Ref must still
    // be at the same address when the context calls it.
    context.ReadReference(json, {std::type_index(typeid(T)), TypeName(), [&value](Object* target) {
                                   if (!target) {
                                     value = nullptr;
                                     return true;
                                   }
                                   T* typed = dynamic_cast<T*>(target);
                                   if (!typed) return false;
                                   value = typed;
                                   return true;
                                 }});
  }
  static Json Write(const Ref<T>& value, WriteContext& context) {
    // The cast also works when T is an interface that does not derive from Object, by looking at
    // the whole object at run time; a null pointer stays null.
    return context.WriteReference(dynamic_cast<const Object*>(value.get()));
  }
  static std::string Describe() { return "a reference to " + TypeName(); }
  static std::string TypeName() {
    const ClassInfo* info = Registry::Instance().Of<T>();
    return info ? info->name() : ShortTypeName(typeid(T));
  }
};

namespace detail {
inline bool IsList(const Json& json, ReadContext& context, const std::string& described) {
  if (json.is_array()) return true;
  context.Expected(described, json);
  return false;
}
}  // namespace detail

// Lists. Elements are read in place so references inside them stay put.
template <class T>
struct Serializer<std::vector<T>> {
  static void Read(const Json& json, std::vector<T>& value, ReadContext& context) {
    if (!detail::IsList(json, context, Describe())) return;
    // Sized once, before any element is read: growing the vector later would move elements whose
    // addresses are already held by callbacks.
    std::vector<T> read(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
      ReadContext::Scope scope(context, i);
      // std::vector<bool> packs its elements, so read[i] is a proxy that cannot bind to the bool&
      // that Read takes.
      if constexpr (std::is_same_v<T, bool>) {
        bool element = false;
        Serializer<bool>::Read(json[i], element, context);
        read[i] = element;
      } else {
        Serializer<T>::Read(json[i], read[i], context);
      }
    }
    value = std::move(read);  // the buffer moves with its elements
  }
  static Json Write(const std::vector<T>& value, WriteContext& context) {
    Json json = Json::array();
    for (const auto& element : value) json.push_back(Serializer<T>::Write(element, context));
    return json;
  }
  static std::string Describe() { return "a list of " + Serializer<T>::Describe(); }
};

// Sets: a list; filled once the references in it are resolved.
template <class T>
struct Serializer<std::set<T>> {
  // The elements wait in a shared vector, which the deferred callback keeps alive after this
  // method returns. Inserting them at once would go wrong for references: while two of them are
  // still null they compare equal, and only one would remain.
  static void Read(const Json& json, std::set<T>& value, ReadContext& context) {
    if (!detail::IsList(json, context, Describe())) return;
    auto read = std::make_shared<std::vector<T>>(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
      ReadContext::Scope scope(context, i);
      Serializer<T>::Read(json[i], (*read)[i], context);
    }
    context.Defer([&value, read] { value = std::set<T>(read->begin(), read->end()); });
  }
  static Json Write(const std::set<T>& value, WriteContext& context) {
    Json json = Json::array();
    for (const auto& element : value) json.push_back(Serializer<T>::Write(element, context));
    return json;
  }
  static std::string Describe() { return "a list of " + Serializer<T>::Describe(); }
};

namespace detail {

// Keys that can be the names of a JSON object: strings, enumerations, numbers.
template <class K>
constexpr bool kNameKey = std::is_same_v<K, std::string> || std::is_enum_v<K> || std::is_integral_v<K>;

// Names in a JSON object are strings, so one made of digits and minus signs is parsed back into a
// number before the key type's Read sees it: "12" becomes 12. The name of an enumeration member
// stays a string and is looked up as such.
template <class K>
void ReadKey(const std::string& name, K& key, ReadContext& context) {
  if constexpr (std::is_same_v<K, std::string>) {
    key = name;
  } else {
    bool numeric = !name.empty() && name.find_first_not_of("-0123456789") == std::string::npos;
    // Parsing with exceptions off gives a discarded value for a name like "1-2"; it then goes on
    // as a string, so that the key's Read can report it.
    Json parsed = numeric ? Json::parse(name, nullptr, false) : Json(name);
    Serializer<K>::Read(parsed.is_discarded() ? Json(name) : parsed, key, context);
  }
}

// The counterpart of ReadKey: a string is used without the quotes dump would add, and the number
// 12 becomes "12".
template <class K>
std::string WriteKey(const K& key, WriteContext& context) {
  Json written = Serializer<K>::Write(key, context);
  return written.is_string() ? written.get<std::string>() : written.dump();
}

// Maps: {"name": value} for keys that are names; otherwise (and always
// accepted) a list of {"key": ..., "value": ...}. Filled once the references
// in keys and values are resolved.
template <class Map>
struct MapSerializer {
  using K = typename Map::key_type;
  using V = typename Map::mapped_type;
  // Both forms are read into a shared vector of pairs, sized before the first read so that entries
  // keep their address while callbacks point into them. An object is accepted only when kNameKey
  // allows the key type; the list form does not depend on it.
  static void Read(const Json& json, Map& value, ReadContext& context) {
    auto read = std::make_shared<std::vector<std::pair<K, V>>>();
    if (json.is_object() && kNameKey<K>) {
      read->resize(json.size());
      std::size_t i = 0;
      for (const auto& [name, element] : json.items()) {
        ReadContext::Scope scope(context, name);
        ReadKey(name, (*read)[i].first, context);
        Serializer<V>::Read(element, (*read)[i].second, context);
        ++i;
      }
    } else if (json.is_array()) {
      read->resize(json.size());
      for (std::size_t i = 0; i < json.size(); ++i) {
        ReadContext::Scope scope(context, i);
        const Json& entry = json[i];
        if (!entry.is_object() || !entry.contains("key") || !entry.contains("value")) {
          context.Expected("an entry {\"key\": ..., \"value\": ...}", entry);
          continue;
        }
        {
          // The inner block ends the key's scope before the one for "value" opens; otherwise the
          // value would be read inside the scope of the key.
          ReadContext::Scope key(context, "key");
          Serializer<K>::Read(entry["key"], (*read)[i].first, context);
        }
        ReadContext::Scope element(context, "value");
        Serializer<V>::Read(entry["value"], (*read)[i].second, context);
      }
    } else {
      return context.Expected(Describe(), json);
    }
    // A key holding a reference has its final order or hash only once that is resolved, so
    // building the map has to wait. Sets and maps nested in the entries deferred their own filling
    // earlier in this method, and that must run before their contents are moved out here.
    context.Defer([&value, read] {
      Map filled;
      // Two list entries with the same key do not clash: the later one replaces the earlier.
      for (auto& [key, element] : *read) filled.insert_or_assign(std::move(key), std::move(element));
      value = std::move(filled);
    });
  }
  static Json Write(const Map& value, WriteContext& context) {
    if constexpr (kNameKey<K>) {
      Json json = Json::object();
      for (const auto& [key, element] : value) json[WriteKey(key, context)] = Serializer<V>::Write(element, context);
      return json;
    } else {
      Json json = Json::array();
      for (const auto& [key, element] : value)
        json.push_back({{"key", Serializer<K>::Write(key, context)}, {"value", Serializer<V>::Write(element, context)}});
      return json;
    }
  }
  static std::string Describe() {
    std::string entries = Serializer<K>::Describe() + " to " + Serializer<V>::Describe();
    return kNameKey<K> ? "an object mapping " + entries : "a list of {\"key\", \"value\"} mapping " + entries;
  }
};

}  // namespace detail

// The trailing parameters are spelled out so that maps with their own comparator, hash or
// allocator match as well.
template <class K, class V, class C, class A>
struct Serializer<std::map<K, V, C, A>> : detail::MapSerializer<std::map<K, V, C, A>> {};
template <class K, class V, class H, class E, class A>
struct Serializer<std::unordered_map<K, V, H, E, A>> : detail::MapSerializer<std::unordered_map<K, V, H, E, A>> {};

}  // namespace engine::reflect
