/*
 * Turns a table word into a content type by folding case and accents and then looking it up in a
 * fixed list, separate from the registered member names handed to the base class.
 */
#include "src/data/ContentTypeConverter.h"

#include <array>
#include <utility>

#include "engine/reflect/Registry.h"
#include "engine/text/Unicode.h"
#include "src/data/Utilities.h"

namespace promenade {

namespace {

using Type = Content::ContentType;

// The table words differ from the enum's names: "HOTSPOT", "TEXT" and "GAME" are not listed and so
// read as UNKNOWN.
constexpr std::array<std::pair<std::string_view, Type>, 5> kWords = {{
    {"POI", Type::POI},
    {"PASTILLE", Type::HOTSPOT},
    {"IMAGE", Type::IMAGE},
    {"AUDIO", Type::AUDIO},
    {"VIDEO", Type::VIDEO},
}};

// The members as registered for tour files.
std::vector<engine::EnumTypeConverter<Type>::Member> Members() {
  // Needs the enum to be registered before a converter is constructed, because info is used
  // without a null test.
  std::vector<engine::EnumTypeConverter<Type>::Member> members;
  const auto* info = engine::reflect::Registry::Instance().FindEnum(std::type_index(typeid(Type)));
  for (const auto& [name, value] : info->members()) members.emplace_back(name, static_cast<Type>(value));
  return members;
}

}  // namespace

ContentTypeConverter::ContentTypeConverter() : EnumTypeConverter(Members()) {}

std::any ContentTypeConverter::ConvertFromString(std::string_view text, const engine::CsvRow&,
                                                 const engine::MemberMapData&) const {
  // For example "vidéo" becomes "video", then "VIDEO", which matches the last entry.
  std::string word = engine::ToUpperInvariant(Utilities::RemoveDiacritics(text));
  for (const auto& [name, type] : kWords)
    if (word == name) return type;
  return Type::UNKNOWN;
}

}  // namespace promenade
