/*
 * Parses with the culture current at each call, so the same text can read differently under
 * another culture.
 */
#include "src/data/FloatConverter.h"

#include "engine/text/Culture.h"

namespace promenade {

std::any FloatConverter::ConvertFromString(std::string_view text, const engine::CsvRow&,
                                           const engine::MemberMapData&) const {
  return engine::Culture::Current().ParseFloat(text).value_or(0.0f);
}

}  // namespace promenade
