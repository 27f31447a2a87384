// The browser build's Unicode services come from the browser's own tables
// (String.prototype.normalize, \p{...} expressions, toUpperCase), not ICU.
#include <emscripten/emscripten.h>

#include <array>
#include <cstdlib>

#include "engine/text/Unicode.h"

namespace engine {

namespace {

constexpr std::array<const char*, 30> kCategories = {"Lu", "Ll", "Lt", "Lm", "Lo", "Mn", "Mc", "Me", "Nd", "Nl",
                                                     "No", "Pc", "Pd", "Ps", "Pe", "Pi", "Pf", "Po", "Sm", "Sc",
                                                     "Sk", "So", "Zs", "Zl", "Zp", "Cc", "Cf", "Cs", "Co", "Cn"};

// clang-format off
// (A backslash in this JavaScript does not survive emscripten 3.1.6's
// copying of it: String.fromCharCode(92) spells it.)
// The text (malformed UTF-8 read as U+FFFD) through one of the operations;
// the result is malloc'ed UTF-8.
EM_JS(char*, promenade_text_apply, (const char* utf8, int length, int operation, const char* category), {
  const text = new TextDecoder().decode(HEAPU8.subarray(utf8, utf8 + length));
  let result;
  if (operation === 0) result = text.normalize("NFC");
  else if (operation === 1) result = text.normalize("NFD");
  else if (operation === 2) result = text.toUpperCase();
  else result = text.replace(new RegExp(String.fromCharCode(92) + "p{" + UTF8ToString(category) + "}", "gu"), "");
  const size = lengthBytesUTF8(result) + 1;
  const out = _malloc(size);
  stringToUTF8(result, out, size);
  return out;
});
EM_JS(int, promenade_text_category, (int codePoint, const char* const* names, int count), {
  const character = String.fromCodePoint(codePoint);
  for (let i = 0; i < count; ++i)
    if (new RegExp("^" + String.fromCharCode(92) + "p{" + UTF8ToString(HEAPU32[(names >> 2) + i]) + "}$", "u").test(character)) return i;
  return count - 1;
});
EM_JS(int, promenade_text_blank, (const char* utf8, int length), {
  return new RegExp("^" + String.fromCharCode(92) + "p{White_Space}*$", "u").test(new TextDecoder().decode(HEAPU8.subarray(utf8, utf8 + length))) ? 1 : 0;
});
// clang-format on

enum Operation { kNfc, kNfd, kUpper, kRemove };

std::string Apply(std::string_view utf8, Operation operation, const char* category = "") {
  char* result = promenade_text_apply(utf8.data(), static_cast<int>(utf8.size()), operation, category);
  std::string text(result);
  std::free(result);
  return text;
}

}  // namespace

std::string Normalize(std::string_view utf8, NormalizationForm form) {
  return Apply(utf8, form == NormalizationForm::C ? kNfc : kNfd);
}

GeneralCategory CategoryOf(char32_t codePoint) {
  if (codePoint > 0x10FFFF) return GeneralCategory::Cn;
  return static_cast<GeneralCategory>(
      promenade_text_category(static_cast<int>(codePoint), kCategories.data(), static_cast<int>(kCategories.size())));
}

std::string RemoveCategory(std::string_view utf8, GeneralCategory category) {
  return Apply(utf8, kRemove, kCategories[static_cast<std::size_t>(category)]);
}

std::string ToUpperInvariant(std::string_view utf8) { return Apply(utf8, kUpper); }

bool IsBlank(std::string_view utf8) { return promenade_text_blank(utf8.data(), static_cast<int>(utf8.size())) != 0; }

}  // namespace engine
