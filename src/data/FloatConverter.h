#pragma once
// Reads number columns of content tables as 32-bit floats in the current
// culture; text that is no such number reads as 0, without an error.
#include "engine/text/TypeConverter.h"

namespace promenade {

class FloatConverter : public engine::FloatTypeConverter {
 public:
  std::any ConvertFromString(std::string_view text, const engine::CsvRow& row,
                             const engine::MemberMapData& member) const override;
};

}  // namespace promenade
