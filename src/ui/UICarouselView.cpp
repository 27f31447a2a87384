#include "src/ui/UICarouselView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITween.h"
#include "src/data/Content.h"
#include "src/data/ContentGroup.h"
#include "src/data/ContentGroupVariable.h"
#include "src/data/Media.h"
#include "src/data/Utilities.h"

namespace promenade {

namespace {
constexpr float kLeftArrowFrom = 0.05f;
constexpr float kRightArrowUntil = 0.95f;
constexpr bool kIncludeInactive = true;

// The fixed text after the template's name for the first part it lacks.
std::string MissingPart(const engine::GameObject& page) {
  if (!page.GetComponentInChildren<engine::ui::Image>(kIncludeInactive))
    return " prefab must provide an Image component";
  if (!page.GetComponentInChildren<engine::ui::Text>(kIncludeInactive)) return " prefab must provide a Text component";
  if (!page.GetComponent<engine::ui::LayoutElement>()) return " prefab must provide a LayoutElement component";
  return "";
}

void SetAlpha(const engine::Ref<engine::ui::CanvasGroup>& arrow, bool shown) {
  if (arrow) arrow->SetAlpha(shown ? 1.0f : 0.0f);
}
}  // namespace

void UICarouselView::Awake() {
  UIView::Awake();
  // Found at creation rather than before the first frame, so that a Populate
  // run by a view shown at start-up finds it too.
  _scrollRect = GetComponent<engine::ui::ScrollRect>();
}

void UICarouselView::Start() {
  if (!_imagePrefab) return;
  const std::string missing = MissingPart(*_imagePrefab);
  if (!missing.empty()) engine::LogError(_imagePrefab->name() + missing);
}

void UICarouselView::Populate() {
  const ContentGroup* group =
      _currentContentGroupVariable ? _currentContentGroupVariable->Value().get() : nullptr;
  _imgAmount = 0;
  SetAlpha(_leftArrow, false);
  SetAlpha(_rightArrow, false);
  _scrollRect->SetHorizontalNormalizedPosition(0);
  DestroyAllImages();
  if (!group) return;
  for (const engine::Ref<Content>& content : *group) {
    if (!content || content->type != Content::ContentType::IMAGE) continue;
    BuildImage(*content);
    ++_imgAmount;
  }
  // A page distance only exists between two pages or more.
  _imgOffset = _imgAmount >= 2 ? 1.0f / static_cast<float>(_imgAmount - 1) : 0.0f;
  _targetPage = 0;
  // The arrow towards the next page shows from the start, not after a first move.
  if (_imgAmount >= 2) ShowArrows(0);
  ShowPageCount();
}

void UICarouselView::DestroyAllImages() {
  engine::ui::RectTransform& pages = *_scrollRect->content;
  for (int i = 0; i < pages.childCount(); ++i) world().Destroy(pages.GetChild(i).gameObject());
}

void UICarouselView::BuildImage(const Content& imageContent) {
  engine::GameObject& page = engine::Instantiate(*_imagePrefab, _scrollRect->content.get());
  page.SetName(imageContent.id);
  auto* image = page.GetComponentInChildren<engine::ui::Image>(kIncludeInactive);
  auto* label = page.GetComponentInChildren<engine::ui::Text>(kIncludeInactive);
  auto* layout = page.GetComponent<engine::ui::LayoutElement>();
  auto* sprite = dynamic_cast<Sprite*>(imageContent.AttachedAsset().get());
  if (!sprite) {
    engine::LogError("CarouselView : " + imageContent.id + " doesn't have a Sprite attached");
    return;
  }
  // The template has been reported before the first frame if a part is missing.
  if (image) image->sprite = sprite;
  if (label) label->SetText(imageContent.Title().value_or(""));
  if (layout) {
    // Each page fills the viewport as it is now.
    const engine::Rect& viewport = _scrollRect->viewRect()->rect();
    layout->SetMinWidth(viewport.width);
    layout->SetMinHeight(viewport.height);
  }
}

void UICarouselView::OnScrollRectChanged(engine::Vector2 value) {
  // Fewer than two pages have no page distance: no arrows, no snap.
  if (_imgAmount < 2) return;
  ShowArrows(value.x);
  ShowPageCount();
  if (ShouldSnap()) Snap();
}

int UICarouselView::CurrentPage() const {
  if (_imgAmount < 2) return 0;
  if (engine::TweenEngine::Of(world()).IsTweening(*_scrollRect)) return _targetPage;
  return static_cast<int>(std::lround(_scrollRect->horizontalNormalizedPosition() / _imgOffset));
}

void UICarouselView::NextPage() { GlideTo(CurrentPage() + 1); }
void UICarouselView::PreviousPage() { GlideTo(CurrentPage() - 1); }

void UICarouselView::GlideTo(int page) {
  if (_imgAmount < 2) return;
  _targetPage = std::clamp(page, 0, _imgAmount - 1);
  engine::TweenEngine::Of(world()).Kill(*_scrollRect, false);
  engine::ui::UITween::HorizontalNormalizedPosition(*_scrollRect, static_cast<float>(_targetPage) * _imgOffset,
                                                    _snapDuration);
}

void UICarouselView::ShowPageCount() {
  if (!_pageCountText) return;
  _pageCountText->SetText(_imgAmount == 0 ? ""
                                          : std::to_string(CurrentPage() + 1) + " / " + std::to_string(_imgAmount));
}

void UICarouselView::ShowArrows(float position) {
  SetAlpha(_leftArrow, position > kLeftArrowFrom);
  SetAlpha(_rightArrow, position < kRightArrowUntil);
}

bool UICarouselView::ShouldSnap() const {
  // The snap's own changes start no new snap: its tween is running.
  return !_isDragging && std::abs(_scrollRect->velocity().x) <= _snapBelowVelocity &&
         !engine::TweenEngine::Of(world()).IsTweening(*_scrollRect);
}

void UICarouselView::Snap() {
  const float nearest = Utilities::NearestMultiple(_scrollRect->horizontalNormalizedPosition(), _imgOffset);
  GlideTo(static_cast<int>(std::lround(nearest / _imgOffset)));
}

void UICarouselView::OnBeginDrag(engine::ui::PointerEventData&) {
  _isDragging = true;
  // Touching a snapping carousel stops the snap where it is.
  engine::TweenEngine::Of(world()).Kill(*_scrollRect, false);
}

// A slow release moves the view no further, so no value change would come to
// snap it: it snaps here, at once, and is not left between two pages.
void UICarouselView::OnEndDrag(engine::ui::PointerEventData&) {
  _isDragging = false;
  if (_imgAmount >= 2 && ShouldSnap()) Snap();
}

}  // namespace promenade

using promenade::UICarouselView;
REFLECT_CLASS(UICarouselView, promenade::UIView)
    .field("_currentContentGroupVariable", &UICarouselView::_currentContentGroupVariable)
    .field("_imagePrefab", &UICarouselView::_imagePrefab)
    .field("_leftArrow", &UICarouselView::_leftArrow)
    .field("_rightArrow", &UICarouselView::_rightArrow)
    .field("_pageCountText", &UICarouselView::_pageCountText)
    .field("_snapBelowVelocity", &UICarouselView::_snapBelowVelocity)
    .field("_snapDuration", &UICarouselView::_snapDuration)
    .method("Populate", &UICarouselView::Populate)
    .method("OnScrollRectChanged", &UICarouselView::OnScrollRectChanged)
    .method("NextPage", &UICarouselView::NextPage)
    .method("PreviousPage", &UICarouselView::PreviousPage);
