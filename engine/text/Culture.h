#pragma once
// A culture: the language and region whose conventions numbers are written
// in (decimal and group separators, signs). Parsing goes through ICU.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class World;

class Culture {
 public:
  // A BCP 47 tag or an ICU locale id ("fr-FR", "fr_FR", "en"). Throws
  // std::invalid_argument for a name that ICU has no data for.
  explicit Culture(std::string_view name);
  // The locale the machine runs in.
  static Culture System();

  // The BCP 47 tag, such as "fr-FR".
  const std::string& name() const;

  // The float style: white space around the number, a leading sign, a
  // decimal separator, an exponent and group separators. None when the text
  // is not such a number as a whole or lies outside the 32-bit float range.
  std::optional<float> ParseFloat(std::string_view text) const;
  // The integer style: white space around the number and a leading sign.
  std::optional<std::int32_t> ParseInt(std::string_view text) const;

  // The shortest text that reads back as the same value, in this culture's
  // symbols, without group separators.
  std::string Format(float value) const;
  std::string Format(std::int32_t value) const;

  // The culture of the current World (a setting that starts as the system
  // locale); the system locale when no World exists.
  static const Culture& Current();
  static const Culture& Current(World& world);
  static void SetCurrent(World& world, Culture culture);

 private:
  struct Formats;
  explicit Culture(std::shared_ptr<const Formats> formats);
  std::shared_ptr<const Formats> _formats;
};

}  // namespace engine
