/*
 * Stateless helpers that strip accents, round to a multiple and build a search filter.
 */
#include "src/data/Utilities.h"

#include <cmath>

#include "engine/text/Unicode.h"

namespace promenade {

std::string Utilities::RemoveDiacritics(std::string_view text) {
  if (engine::IsBlank(text)) return std::string(text);
  // Form D splits é into e and a combining accent of category Mn, which can then be removed; form
  // C recomposes what is left.
  std::string decomposed = engine::Normalize(text, engine::NormalizationForm::D);
  return engine::Normalize(engine::RemoveCategory(decomposed, engine::GeneralCategory::Mn),
                           engine::NormalizationForm::C);
}

float Utilities::NearestMultiple(float value, float multiple) {
  // With multiple 5, both 7.5 (quotient 1.5) and 12.5 (quotient 2.5) give 10.
  float quotient = value / multiple;
  // nearbyint rounds halves to even in the default rounding mode, which
  // nothing in the app changes.
  return std::nearbyint(quotient) * multiple;
}

std::string Utilities::GetAssetDatabaseFilterString(std::string_view name, std::string_view type,
                                                    std::string_view label) {
  std::string filter;
  if (!name.empty()) filter.append(name).append(" ");
  if (!type.empty()) filter.append("t:").append(type).append(" ");
  // Comes last and adds no space, so a filter without a label keeps its trailing one.
  if (!label.empty()) filter.append("l:").append(label);
  return filter;
}

}  // namespace promenade
