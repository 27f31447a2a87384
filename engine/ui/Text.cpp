/*
 * Turns a string into textured rectangles and tells the layout how large it would like to be, both
 * from layouts made by LayOutText. Drawing, preferred width and preferred height ask with
 * different settings or areas, so each has a cache of its own; sharing one would make them evict
 * each other. Cached compares all inputs on each call, so setters and direct writes to the public
 * fields need not invalidate anything.
 */
#include "engine/ui/Text.h"

#include <limits>

#include "engine/reflect/Reflect.h"
#include "engine/scene/World.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
bool SameSettings(const TextSettings& a, const TextSettings& b) {
  // Has to cover every field of TextSettings: one left out could change without the cached layout
  // being made again.
  return a.fontSize == b.fontSize && a.alignment == b.alignment && a.wrap == b.wrap && a.truncate == b.truncate &&
         a.lineSpacing == b.lineSpacing && a.ellipsis == b.ellipsis;
}
}  // namespace

Text::Text() : Graphic(Color{50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1}) {}

Font& Text::font() const { return _font ? *_font : Font::Default(world()); }

TextSettings Text::Settings() const {
  // Filled by position, so the order must match the declaration of TextSettings. Two swapped flags
  // would still compile.
  return {static_cast<float>(_fontSize), alignment, horizontalOverflow == HorizontalWrapMode::Wrap,
          verticalOverflow == VerticalWrapMode::Truncate, lineSpacing, ellipsis};
}

// The returned reference is good until the same cache is next refilled.
const TextLayout& Text::Cached(Cache& cache, const TextSettings& settings, const Rect& area) const {
  Font& current = font();
  if (!cache.valid || cache.text != _text || cache.font != current.instanceId() ||
      !SameSettings(cache.settings, settings) || !(cache.area == area)) {
    TextLayout fresh = LayOutText(current, _text, settings, area);
    cache = Cache{_text, current.instanceId(), settings, area, std::move(fresh), true};
  }
  return cache.layout;
}

const TextLayout& Text::layout() const {
  RectTransform* rect = rectTransform();
  return Cached(_drawn, Settings(), rect ? rect->rect() : Rect());
}

Texture* Text::mainTexture() const { return &GlyphAtlas::Of(world()).texture(); }

void Text::PopulateMesh(UIMesh& mesh, float pixelsPerUnit) const {
  // Also guards the divisions by pixelsPerUnit below.
  if (_text.empty() || pixelsPerUnit <= 0) return;
  // Glyphs are rendered at the size they cover on the screen, then drawn
  // back at canvas scale, so text stays sharp on a scaled canvas.
  GlyphAtlas& atlas = GlyphAtlas::Of(world());
  Font& drawn = font();
  // Size 14 at 2 pixels per unit asks the atlas for 28-pixel glyphs. A bitmap 20 pixels wide then
  // covers 10 units.
  float pixelSize = static_cast<float>(_fontSize) * pixelsPerUnit;
  for (const TextLayout::Glyph& glyph : layout().glyphs) {
    const GlyphAtlas::Entry& entry = atlas.Get(drawn, glyph.glyph, pixelSize);
    if (entry.size.x <= 0 || entry.size.y <= 0) continue;
    // y points up, so the bottom is the top minus the height. With origin (5, 10), bearing (2,
    // 20), size (20, 24) and 2 pixels per unit, the top left is (6, 20) and the rectangle runs
    // from (6, 8) to (16, 20).
    Vector2 topLeft = glyph.origin + entry.bearing / pixelsPerUnit;
    Vector2 min(topLeft.x, topLeft.y - entry.size.y / pixelsPerUnit);
    Vector2 max(topLeft.x + entry.size.x / pixelsPerUnit, topLeft.y);
    mesh.AddRect(min, max, Vector2(entry.uv.x, entry.uv.y), Vector2(entry.uv.xMax(), entry.uv.yMax()));
  }
}

float Text::preferredWidth() const {
  TextSettings settings = Settings();
  settings.wrap = false;
  settings.truncate = false;
  // An ellipsis cuts lines to the area's width even without wrapping, and the area passed here is
  // not the text's rectangle.
  settings.ellipsis = false;
  return Cached(_oneLine, settings, Rect()).width;
}

float Text::preferredHeight() const {
  TextSettings settings = Settings();
  // The area below has height 0, so truncating would leave one line and its height whatever the
  // text.
  settings.truncate = false;
  settings.ellipsis = false;
  RectTransform* rect = rectTransform();
  float width = rect ? rect->rect().width : std::numeric_limits<float>::infinity();
  return Cached(_wrapped, settings, Rect{0, 0, width, 0}).height;
}

}  // namespace engine::ui

REFLECT_ENUM(engine::ui::TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
             LowerCenter, LowerRight);
REFLECT_ENUM(engine::ui::Text::HorizontalWrapMode, Wrap, Overflow);
REFLECT_ENUM(engine::ui::Text::VerticalWrapMode, Truncate, Overflow);
REFLECT_CLASS(engine::ui::Text, engine::ui::Graphic)
    .property("text", &engine::ui::Text::text, &engine::ui::Text::SetText)
    .field("font", &engine::ui::Text::_font)
    .property("fontSize", &engine::ui::Text::fontSize, &engine::ui::Text::SetFontSize)
    .field("alignment", &engine::ui::Text::alignment)
    .field("horizontalOverflow", &engine::ui::Text::horizontalOverflow)
    .field("verticalOverflow", &engine::ui::Text::verticalOverflow)
    .field("lineSpacing", &engine::ui::Text::lineSpacing)
    .field("ellipsis", &engine::ui::Text::ellipsis)
    .method("SetText", &engine::ui::Text::SetText);
