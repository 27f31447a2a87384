#pragma once
// Unicode text services over UTF-8 strings, through ICU: normalization,
// general categories, case mapping and white space.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class NormalizationForm {
  C,  // canonical composition
  D,  // canonical decomposition
};

// The two-letter Unicode general categories.
enum class GeneralCategory {
  Lu, Ll, Lt, Lm, Lo,
  Mn, Mc, Me,
  Nd, Nl, No,
  Pc, Pd, Ps, Pe, Pi, Pf, Po,
  Sm, Sc, Sk, So,
  Zs, Zl, Zp,
  Cc, Cf, Cs, Co, Cn,
};

// Malformed UTF-8 sequences read as U+FFFD.
std::string Normalize(std::string_view utf8, NormalizationForm form);
GeneralCategory CategoryOf(char32_t codePoint);
// The text without the code points of the given category.
std::string RemoveCategory(std::string_view utf8, GeneralCategory category);
// Full case mapping with the root locale's rules, so a type word reads the
// same whatever language the machine runs in.
std::string ToUpperInvariant(std::string_view utf8);
// The byte where the first sequence that is not UTF-8 starts, if any.
std::optional<std::size_t> FirstNonUtf8(std::string_view bytes);
// Text in another encoding by its ICU name ("ISO-8859-1", "windows-1252") as
// UTF-8. Throws std::invalid_argument for an encoding ICU does not know.
std::string ConvertToUtf8(std::string_view bytes, const char* encoding);
// Empty, or only code points with the Unicode White_Space property.
bool IsBlank(std::string_view utf8);

}  // namespace engine
