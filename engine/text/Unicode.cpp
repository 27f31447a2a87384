/*
 * The string services decode UTF-8 into ICU's UTF-16 string, work on that and encode the result
 * again, while FirstNonUtf8 scans the raw bytes. Failures that ICU reports during normalization or
 * for an encoding name become exceptions. Lengths are handed over as int32_t, so an input has to
 * stay below 2 GiB.
 */
#include "engine/text/Unicode.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <stdexcept>

namespace engine {

namespace {

icu::UnicodeString FromUtf8(std::string_view utf8) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
}

std::string ToUtf8(const icu::UnicodeString& text) {
  std::string utf8;
  text.toUTF8String(utf8);
  return utf8;
}

// The normalizers are singletons owned by ICU, so the reference stays valid after the call and
// must not be deleted.
const icu::Normalizer2& NormalizerFor(NormalizationForm form) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* normalizer = form == NormalizationForm::C ? icu::Normalizer2::getNFCInstance(status)
                                                                    : icu::Normalizer2::getNFDInstance(status);
  // This has to come before the dereference, since a failed lookup gives no usable normalizer.
  if (U_FAILURE(status)) throw std::runtime_error(std::string("ICU normalizer unavailable: ") + u_errorName(status));
  return *normalizer;
}

}  // namespace

std::string Normalize(std::string_view utf8, NormalizationForm form) {
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString normalized = NormalizerFor(form).normalize(FromUtf8(utf8), status);
  if (U_FAILURE(status)) throw std::runtime_error(std::string("ICU normalization failed: ") + u_errorName(status));
  return ToUtf8(normalized);
}

GeneralCategory CategoryOf(char32_t codePoint) {
  switch (u_charType(static_cast<UChar32>(codePoint))) {
    case U_UPPERCASE_LETTER: return GeneralCategory::Lu;
    case U_LOWERCASE_LETTER: return GeneralCategory::Ll;
    case U_TITLECASE_LETTER: return GeneralCategory::Lt;
    case U_MODIFIER_LETTER: return GeneralCategory::Lm;
    case U_OTHER_LETTER: return GeneralCategory::Lo;
    case U_NON_SPACING_MARK: return GeneralCategory::Mn;
    case U_COMBINING_SPACING_MARK: return GeneralCategory::Mc;
    case U_ENCLOSING_MARK: return GeneralCategory::Me;
    case U_DECIMAL_DIGIT_NUMBER: return GeneralCategory::Nd;
    case U_LETTER_NUMBER: return GeneralCategory::Nl;
    case U_OTHER_NUMBER: return GeneralCategory::No;
    case U_CONNECTOR_PUNCTUATION: return GeneralCategory::Pc;
    case U_DASH_PUNCTUATION: return GeneralCategory::Pd;
    case U_START_PUNCTUATION: return GeneralCategory::Ps;
    case U_END_PUNCTUATION: return GeneralCategory::Pe;
    case U_INITIAL_PUNCTUATION: return GeneralCategory::Pi;
    case U_FINAL_PUNCTUATION: return GeneralCategory::Pf;
    case U_OTHER_PUNCTUATION: return GeneralCategory::Po;
    case U_MATH_SYMBOL: return GeneralCategory::Sm;
    case U_CURRENCY_SYMBOL: return GeneralCategory::Sc;
    case U_MODIFIER_SYMBOL: return GeneralCategory::Sk;
    case U_OTHER_SYMBOL: return GeneralCategory::So;
    case U_SPACE_SEPARATOR: return GeneralCategory::Zs;
    case U_LINE_SEPARATOR: return GeneralCategory::Zl;
    case U_PARAGRAPH_SEPARATOR: return GeneralCategory::Zp;
    case U_CONTROL_CHAR: return GeneralCategory::Cc;
    case U_FORMAT_CHAR: return GeneralCategory::Cf;
    case U_SURROGATE: return GeneralCategory::Cs;
    case U_PRIVATE_USE_CHAR: return GeneralCategory::Co;
    default: return GeneralCategory::Cn;
  }
}

// Categories are tested per code point, not per visible character. Removing Mn from "e" followed
// by U+0301 leaves "e", but the precomposed U+00E9 is Ll and stays, so normalize to form D first
// to strip accents.
std::string RemoveCategory(std::string_view utf8, GeneralCategory category) {
  icu::UnicodeString text = FromUtf8(utf8);
  icu::UnicodeString kept;
  // The index counts UTF-16 units. U+1F600 takes two, so it moves from 0 to 2; a plain increment
  // would land on the second half, where char32At gives the same code point again, and append it
  // twice.
  for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
    UChar32 codePoint = text.char32At(i);
    if (CategoryOf(static_cast<char32_t>(codePoint)) != category) kept.append(codePoint);
  }
  return ToUtf8(kept);
}

std::string ToUpperInvariant(std::string_view utf8) {
  icu::UnicodeString text = FromUtf8(utf8);
  // Under a Turkish locale "i" would become a dotted capital. The result can also be longer than
  // the input: "ß" becomes "SS".
  text.toUpper(icu::Locale::getRoot());
  return ToUtf8(text);
}

std::optional<std::size_t> FirstNonUtf8(std::string_view bytes) {
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  const auto length = static_cast<int32_t>(bytes.size());
  for (int32_t at = 0; at < length;) {
    const int32_t start = at;
    UChar32 c = 0;
    // U8_NEXT moves past the sequence and makes c negative if it is ill-formed, hence the saved
    // start. For the bytes 41 C3 28, the first passes and the second lacks its trail byte, so the
    // result is 1.
    U8_NEXT(data, at, length, c);
    if (c < 0) return static_cast<std::size_t>(start);
  }
  return std::nullopt;
}

std::string ConvertToUtf8(std::string_view bytes, const char* encoding) {
  icu::UnicodeString text(bytes.data(), static_cast<int32_t>(bytes.size()), encoding);
  // An unknown encoding leaves the string bogus, which would otherwise come out as empty text.
  if (text.isBogus()) throw std::invalid_argument(std::string("unknown encoding ") + encoding);
  return ToUtf8(text);
}

// Malformed bytes decode to U+FFFD, which is not white space, so they make the text non-blank.
bool IsBlank(std::string_view utf8) {
  icu::UnicodeString text = FromUtf8(utf8);
  for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1))
    if (!u_isUWhiteSpace(text.char32At(i))) return false;
  return true;
}

}  // namespace engine
