/*
 * Reads and writes numbers in a culture's conventions. Each Culture points to one constant Formats
 * record that the name constructor fills, so copies share the same ICU objects. Parsing trims the
 * text, lets ICU read it and accepts the result only if the whole text was used and the value fits
 * the 32-bit type. Writing leaves ICU out: it takes the C locale's shortest spelling and swaps in
 * the stored symbols. An unknown culture name throws, while text that is not a number gives
 * nullopt.
 */
#include "engine/text/Culture.h"

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

#include <charconv>
#include <initializer_list>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/scene/World.h"

namespace engine {

// The signs are kept as UTF-16 because ParseWhole compares them with ICU text; the symbols for
// writing are UTF-8, ready to append.
struct Culture::Formats {
  icu::Locale locale;
  std::string name;
  std::unique_ptr<icu::NumberFormat> real;
  std::unique_ptr<icu::NumberFormat> integer;
  icu::UnicodeString plusSign;
  icu::UnicodeString minusSign;
  // For writing: the symbols that replace the C locale's '.', '-', 'e', "inf", "nan".
  std::string decimal, minus, exponent, infinity, nan;
};

namespace {

// Compares the language alone, so a known language with an unlisted region still passes.
bool HasData(const icu::Locale& locale) {
  int32_t count = 0;
  const icu::Locale* available = icu::Locale::getAvailableLocales(count);
  for (int32_t i = 0; i < count; ++i)
    if (std::string_view(available[i].getLanguage()) == locale.getLanguage()) return true;
  return false;
}

// Tries the name as a language tag first, then as an ICU locale id. ICU can build a locale for a
// language it knows nothing about, hence the HasData test before it is accepted.
icu::Locale LocaleNamed(std::string_view name) {
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale locale = icu::Locale::forLanguageTag(icu::StringPiece(name.data(), static_cast<int32_t>(name.size())), status);
  if (U_FAILURE(status) || locale.isBogus()) locale = icu::Locale(std::string(name).c_str());
  if (locale.isBogus() || !HasData(locale)) throw std::invalid_argument("Unknown culture '" + std::string(name) + "'");
  return locale;
}

// The tag an author writes ("en-US"): language, script and region, without
// the variants and extensions a system locale may add ("en-US-u-va-posix"
// for the C locale).
std::string AuthorTag(const icu::Locale& locale) {
  // An absent script or region is an empty string and adds no dash: "zh", "Hans", "CN" gives
  // "zh-Hans-CN", and "fr" alone stays "fr".
  std::string tag = locale.getLanguage();
  for (const char* part : {locale.getScript(), locale.getCountry()})
    if (*part) tag += std::string("-") + part;
  return tag;
}

std::unique_ptr<icu::NumberFormat> MakeFormat(const icu::Locale& locale, bool integerOnly) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(locale, status));
  // ICU reports failure through the status and throws nothing, so this check must come before the
  // format is used.
  if (U_FAILURE(status)) throw std::runtime_error(std::string("ICU number format unavailable: ") + u_errorName(status));
  // Strict: the whole grammar of the culture, no guessing at other separators.
  format->setLenient(false);
  // With integerOnly, ICU stops at a decimal separator, a group separator or an exponent. "12.5"
  // in English is then read only up to index 2, and ParseWhole refuses it because text is left
  // over.
  format->setParseIntegerOnly(integerOnly);
  format->setGroupingUsed(!integerOnly);
  if (auto* decimal = dynamic_cast<icu::DecimalFormat*>(format.get())) decimal->setParseNoExponent(integerOnly);
  return format;
}

std::string Utf8(const icu::UnicodeString& text) {
  std::string utf8;
  text.toUTF8String(utf8);
  return utf8;
}

// Writes the C locale's spelling of a number in the culture's symbols.
std::string Localized(std::string_view plain, const std::string& decimal, const std::string& minus,
                      const std::string& exponent) {
  // A symbol may take several bytes, so the text is built anew. With "," and "E" as symbols,
  // "-1.5e-07" becomes "-1,5E-07"; digits and an exponent's '+' pass through unchanged.
  std::string localized;
  for (char c : plain) {
    if (c == '.') {
      localized += decimal;
    } else if (c == '-') {
      localized += minus;
    } else if (c == 'e') {
      localized += exponent;
    } else {
      localized += c;
    }
  }
  return localized;
}

// The white space a number may carry around it: tab to carriage return, space.
bool IsNumberWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The result is a view into the caller's text; text of white space alone comes back empty, which
// ParseWhole refuses.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsNumberWhiteSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsNumberWhiteSpace(text.back())) text.remove_suffix(1);
  return text;
}

// The number the whole text spells in the format, as ICU reads it.
struct Signs {
  const icu::UnicodeString& plus;
  const icu::UnicodeString& minus;
};

std::optional<icu::Formattable> ParseWhole(const icu::NumberFormat& format, Signs signs, std::string_view text) {
  icu::UnicodeString number =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  // ICU's strict grammar takes a minus sign but no plus sign; a leading plus
  // is allowed on its own, not in front of another sign.
  if (number.startsWith(signs.plus)) {
    // "+5" goes on as "5", while "+-5" and "++5" are refused.
    number.remove(0, signs.plus.length());
    if (number.startsWith(signs.minus) || number.startsWith(signs.plus)) return std::nullopt;
  }
  // Also catches a lone plus sign, which has just been removed.
  if (number.isEmpty()) return std::nullopt;
  icu::Formattable result;
  icu::ParsePosition position(0);
  format.parse(number, result, position);
  // ICU is content with a number at the start of the text, so "12abc" stops at index 2 of 5 and is
  // refused here. Both positions count UTF-16 units.
  if (position.getErrorIndex() >= 0 || position.getIndex() != number.length()) return std::nullopt;
  return result;
}

}  // namespace

Culture::Culture(std::shared_ptr<const Formats> formats) : _formats(std::move(formats)) {}

Culture::Culture(std::string_view name) {
  // Filled through a non-const pointer and stored as const only at the end, so a throw on the way
  // leaves no half-made Culture.
  auto formats = std::make_shared<Formats>();
  formats->locale = LocaleNamed(name);
  UErrorCode status = U_ZERO_ERROR;
  formats->name = AuthorTag(formats->locale);
  formats->real = MakeFormat(formats->locale, false);
  formats->integer = MakeFormat(formats->locale, true);
  icu::DecimalFormatSymbols symbols(formats->locale, status);
  using S = icu::DecimalFormatSymbols;
  formats->plusSign = symbols.getSymbol(S::kPlusSignSymbol);
  formats->minusSign = symbols.getSymbol(S::kMinusSignSymbol);
  formats->decimal = Utf8(symbols.getSymbol(S::kDecimalSeparatorSymbol));
  formats->minus = Utf8(formats->minusSign);
  formats->exponent = Utf8(symbols.getSymbol(S::kExponentialSymbol));
  formats->infinity = Utf8(symbols.getSymbol(S::kInfinitySymbol));
  formats->nan = Utf8(symbols.getSymbol(S::kNaNSymbol));
  _formats = std::move(formats);
}

Culture Culture::System() {
  // Made once, on the first call; a later change of ICU's default locale is not seen.
  static const Culture system(icu::Locale::getDefault().getName());
  return system;
}

const std::string& Culture::name() const { return _formats->name; }

std::optional<float> Culture::ParseFloat(std::string_view text) const {
  auto parsed = ParseWhole(*_formats->real, {_formats->plusSign, _formats->minusSign}, Trimmed(text));
  if (!parsed) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  double value = parsed->getDouble(status);
  if (U_FAILURE(status)) return std::nullopt;
  // A finite double beyond the float range, such as 1e39, must be refused before the cast, whose
  // result would be undefined. Infinity and NaN skip this test and convert as they are.
  if (std::isfinite(value) && std::abs(value) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(value);
}

std::optional<std::int32_t> Culture::ParseInt(std::string_view text) const {
  auto parsed = ParseWhole(*_formats->integer, {_formats->plusSign, _formats->minusSign}, Trimmed(text));
  // ICU returns digits too long for 64 bits as a double, which is refused here instead of being
  // rounded.
  if (!parsed || (parsed->getType() != icu::Formattable::kLong && parsed->getType() != icu::Formattable::kInt64))
    return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  std::int64_t value = parsed->getInt64(status);
  // The range is checked in 64 bits before narrowing: 2147483647 passes, 2147483648 does not.
  if (U_FAILURE(status) || value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::string Culture::Format(float value) const {
  // NaN and infinity are handled first, since Localized replaces only '.', '-' and 'e' and would
  // leave the C spellings as they are.
  if (std::isnan(value)) return _formats->nan;
  if (std::isinf(value)) return (value < 0 ? _formats->minus : std::string()) + _formats->infinity;
  // The shortest form of a float has at most nine significant digits plus sign, point and
  // exponent, so it fits and the error code needs no check.
  char buffer[32];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return Localized({buffer, end}, _formats->decimal, _formats->minus, _formats->exponent);
}

std::string Culture::Format(std::int32_t value) const {
  // The longest value, "-2147483648", takes 11 characters.
  char buffer[16];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return Localized({buffer, end}, _formats->decimal, _formats->minus, _formats->exponent);
}

}  // namespace engine
