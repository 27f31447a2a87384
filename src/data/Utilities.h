#pragma once
// Text and number helpers of the content converters and the screens.
#include <string>
#include <string_view>

namespace promenade {

class Utilities {
 public:
  Utilities() = delete;

  // The text without its accents and other non-spacing marks ("Vidéo" gives
  // "Video"); blank text comes back unchanged.
  static std::string RemoveDiacritics(std::string_view text);
  // The multiple of `multiple` nearest to `value`, an exact half going to the
  // even neighbour. `multiple` must not be 0.
  static float NearestMultiple(float value, float multiple);
  // A search filter for the asset database: "name t:type l:label", each part
  // only when given.
  static std::string GetAssetDatabaseFilterString(std::string_view name, std::string_view type,
                                                  std::string_view label);
};

}  // namespace promenade
