#pragma once
// Placeholder panorama faces for a new tour: a plain colour, a frame and a
// grid (so turning the view shows), and centred lines of text saying which
// picture to put there.
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Image.h"

namespace engine::ui {
class Font;
}

namespace promenade::app {

inline constexpr int kPlaceholderFaceSide = 512;

// Each line centred, the first in large type, the others smaller, on `background`.
engine::Image PlaceholderFace(const engine::ui::Font& font, const std::vector<std::string>& lines,
                              const engine::Color& background);

}  // namespace promenade::app
