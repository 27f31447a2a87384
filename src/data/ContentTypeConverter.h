#pragma once
// Reads the type column of content tables: a word, in any case and with or
// without accents (PASTILLE is a hotspot); anything else is UNKNOWN.
#include "engine/text/TypeConverter.h"
#include "src/data/Content.h"

namespace promenade {

class ContentTypeConverter : public engine::EnumTypeConverter<Content::ContentType> {
 public:
  ContentTypeConverter();
  std::any ConvertFromString(std::string_view text, const engine::CsvRow& row,
                             const engine::MemberMapData& member) const override;
};

}  // namespace promenade
