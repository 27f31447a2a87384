/*
 * Fills the view from the hotspot variable in one pass: the variable gives the hotspot, the
 * hotspot its attached asset, and that asset, if it is a content group, decides which buttons are
 * usable. UpdateContent keeps both hotspot and group in members, and GroupHolds reads the group
 * from there, so the group has to be stored before a button is offered. Changing the font size is
 * independent of this pass.
 */
#include "src/ui/UIHotspotView.h"

#include <algorithm>

#include "engine/reflect/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "src/data/Content.h"
#include "src/data/ContentGroup.h"
#include "src/data/ContentVariable.h"

namespace promenade {

void UIHotspotView::UpdateContent() {
  _currentHotspot = _currentHotspotVariable->Value();
  // An asset that is not a ContentGroup casts to null just as a missing one does, so GroupHolds
  // answers false and the buttons are dimmed.
  const Content* hotspot = _currentHotspot.get();
  // The hotspot's own asset in the current language, whatever the audience.
  _currentHotspotContent = hotspot ? dynamic_cast<ContentGroup*>(hotspot->AttachedAsset().get()) : nullptr;
  _title->SetText(hotspot ? hotspot->Title().value_or("") : "");
  _text->SetText(hotspot ? hotspot->CurrentAudienceText().value_or("") : "");
  Offer(*_galleryButton, false);
  if (GroupHolds(Content::ContentType::IMAGE)) Offer(*_galleryButton, true);
  if (_listenButton) Offer(*_listenButton, GroupHolds(Content::ContentType::AUDIO));
}

bool UIHotspotView::GroupHolds(Content::ContentType type) const {
  if (!_currentHotspotContent) return false;
  return std::any_of(_currentHotspotContent->begin(), _currentHotspotContent->end(),
                     [type](const engine::Ref<Content>& content) { return content && content->type == type; });
}

void UIHotspotView::Offer(engine::ui::CanvasGroup& button, bool offered) {
  button.SetAlpha(offered ? 1.0f : kDimmedAlpha);
  button.SetInteractable(offered);
  // A dimmed button also stops catching pointer rays, besides refusing interaction.
  button.SetBlocksRaycasts(offered);
}

void UIHotspotView::ChangeFontSize(int factor) {
  const int step = factor >= 0 ? kFontSizeStep : -kFontSizeStep;
  // The limits lie three steps apart, 34, 38, 42, 46; from a scene size of 44, one step up asks
  // for 48 and is held at 46, and the next step down gives 42.
  _text->SetFontSize(std::clamp(_text->fontSize() + step, kMinFontSize, kMaxFontSize));
}

}  // namespace promenade

using promenade::UIHotspotView;
REFLECT_CLASS(UIHotspotView, promenade::UIView)
    .field("_currentHotspotVariable", &UIHotspotView::_currentHotspotVariable)
    .field("_title", &UIHotspotView::_title)
    .field("_text", &UIHotspotView::_text)
    .field("_galleryButton", &UIHotspotView::_galleryButton)
    .field("_listenButton", &UIHotspotView::_listenButton)
    .required("_currentHotspotVariable")
    .required("_title")
    .required("_text")
    .required("_galleryButton")
    .method("UpdateContent", &UIHotspotView::UpdateContent)
    .method("ChangeFontSize", &UIHotspotView::ChangeFontSize);
