#pragma once
// The current hotspot's title and its text for the current audience, a
// gallery button that is offered only when the hotspot's group holds an
// image, a listen button (if the scene has one) offered only when it holds
// audio, and steps of the text's font size for the reader.
#include "engine/core/Ref.h"
#include "engine/reflect/Access.h"
#include "src/data/Content.h"
#include "src/ui/UIView.h"

namespace engine::ui {
class CanvasGroup;
class Text;
}  // namespace engine::ui

namespace promenade {

class ContentGroup;
class ContentVariable;

class UIHotspotView : public UIView {
 public:
  static constexpr int kFontSizeStep = 4;
  static constexpr int kMinFontSize = 34;
  static constexpr int kMaxFontSize = 46;
  static constexpr float kDimmedAlpha = 0.33f;

  // Shows the hotspot the variable holds; with none, an empty title and
  // text and the gallery button dimmed.
  void UpdateContent();
  // One step up for a factor of 0 or more, one down below 0, within
  // [kMinFontSize, kMaxFontSize]; only the text changes.
  void ChangeFontSize(int factor);

  const engine::Ref<Content>& currentHotspot() const { return _currentHotspot; }
  const engine::Ref<ContentGroup>& currentHotspotContent() const { return _currentHotspotContent; }

  engine::Ref<ContentVariable> _currentHotspotVariable;
  engine::Ref<engine::ui::Text> _title;
  engine::Ref<engine::ui::Text> _text;
  engine::Ref<engine::ui::CanvasGroup> _galleryButton;
  // May be empty. Dimmed for a group without audio, so the player never
  // opens on what an earlier hotspot left in it.
  engine::Ref<engine::ui::CanvasGroup> _listenButton;

 private:
  REFLECTED(UIHotspotView);
  static void Offer(engine::ui::CanvasGroup& button, bool offered);
  bool GroupHolds(Content::ContentType type) const;

  engine::Ref<Content> _currentHotspot;
  engine::Ref<ContentGroup> _currentHotspotContent;
};

}  // namespace promenade
