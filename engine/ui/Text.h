#pragma once
// A text label: a string drawn in a font at a size, aligned in its rectangle,
// wrapping or running over its edges. Its preferred size (the text on one
// line per paragraph; its height wrapped at the rectangle's width) feeds the
// layout.
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/reflect/Access.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

class Text : public Graphic, public ILayoutElement {
 public:
  enum class HorizontalWrapMode { Wrap, Overflow };
  enum class VerticalWrapMode { Truncate, Overflow };

  Text();

  const std::string& text() const { return _text; }
  void SetText(std::string text) { _text = std::move(text); }
  // The font set, else the World's default font.
  Font& font() const;
  void SetFont(Font* font) { _font = font; }
  int fontSize() const { return _fontSize; }
  void SetFontSize(int size) { _fontSize = size; }
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1;
  // Where the text is cut, its last line shown ends in "…" within the rectangle.
  bool ellipsis = false;

  // The lines as drawn in the rectangle now.
  const TextLayout& layout() const;

  void PopulateMesh(UIMesh& mesh, float pixelsPerUnit) const override;
  Texture* mainTexture() const override;

  float preferredWidth() const override;
  float preferredHeight() const override;
  float minWidth() const override { return 0; }
  float minHeight() const override { return 0; }

 private:
  REFLECTED(Text);
  TextSettings Settings() const;
  struct Cache;
  const TextLayout& Cached(Cache& cache, const TextSettings& settings, const Rect& area) const;

  std::string _text;
  Ref<Font> _font;
  int _fontSize = 14;

  // The last layouts made, reused while nothing they depend on changes: the
  // layout passes ask for the preferred sizes many times a frame.
  struct Cache {
    std::string text;
    std::uint64_t font = 0;
    TextSettings settings;
    Rect area;
    TextLayout layout;
    bool valid = false;
  };
  mutable Cache _drawn, _oneLine, _wrapped;
};

}  // namespace engine::ui
