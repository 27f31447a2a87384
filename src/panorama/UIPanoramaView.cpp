/*
 * Fills the overlay from the shared POI variable each time LoadPanoramaFromPOI is called. The
 * panorama found is kept in a field, so a language change can rewrite the blend labels without
 * another load. The language subscription lasts from OnEnable to OnDisable, and nothing is
 * labelled before a first successful load.
 */
#include "src/panorama/UIPanoramaView.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Text.h"
#include "src/data/ContentVariable.h"
#include "src/data/FloatVariable.h"
#include "src/data/Panorama.h"

namespace promenade {

void UIPanoramaView::Start() {
  // Missing references are only logged; the load method checks the POI variable again itself.
  if (!_currentPOIVariable) engine::LogError("UIPanoramaView : Current POI Variable reference is required");
  if (!_currentPanoramaBlendVariable)
    engine::LogError("UIPanoramaView : Current Panorama Blend Variable reference is required");
}

void UIPanoramaView::LoadPanoramaFromPOI() {
  if (!_currentPOIVariable) return;  // reported at start
  // The field is replaced before the check, so after a failed load it is empty and later language
  // changes leave the old blend labels untouched.
  _currentPanorama = _currentPOIVariable->AttachedPanorama();
  if (!_currentPanorama) {
    engine::LogError("UIPanoramaView : could not load panorama from POI : " + _currentPOIVariable->name());
    return;
  }
  if (_slider) {
    if (_currentPanorama->blends()) {
      _slider->Show();
    } else {
      _slider->Hide();
    }
  }
  // A POI without a title clears the text, so the previous POI's title does not stay on screen.
  if (_poiNameText) _poiNameText->SetText(_currentPOIVariable->ContentTitle().value_or(""));
  if (_poiIndexText) _poiIndexText->SetText(std::to_string(_currentPOIVariable->ContentIndex()));
  ShowBlendLabels();
}

void UIPanoramaView::OnEnable() {
  // The callback captures this view, which is why OnDisable ends the subscription.
  _languageSubscription.Subscribe(*this, [this] { ShowBlendLabels(); });
}

void UIPanoramaView::OnDisable() { _languageSubscription.Unsubscribe(); }

// The slider runs from the first face set to the last, whatever their number.
void UIPanoramaView::ShowBlendLabels() {
  // front() and back() need at least one face set. With exactly one, both ends get the same label.
  if (!_currentPanorama || _currentPanorama->faces.empty()) return;
  const auto label = [](const Panorama::CubeFaces& faces) { return faces._localizedLabel.CurrentTranslation().value_or(""); };
  if (_blendStartLabel) _blendStartLabel->SetText(label(_currentPanorama->faces.front()));
  if (_blendEndLabel) _blendEndLabel->SetText(label(_currentPanorama->faces.back()));
}

}  // namespace promenade

using promenade::UIPanoramaView;
REFLECT_CLASS(UIPanoramaView, promenade::UIView)
    .field("_currentPOIVariable", &UIPanoramaView::_currentPOIVariable)
    .field("_currentPanoramaBlendVariable", &UIPanoramaView::_currentPanoramaBlendVariable)
    .field("_slider", &UIPanoramaView::_slider)
    .field("_poiNameText", &UIPanoramaView::_poiNameText)
    .field("_poiIndexText", &UIPanoramaView::_poiIndexText)
    .field("_blendStartLabel", &UIPanoramaView::_blendStartLabel)
    .field("_blendEndLabel", &UIPanoramaView::_blendEndLabel)
    .field("_currentPanorama", &UIPanoramaView::_currentPanorama)
    .required("_currentPOIVariable")
    .required("_currentPanoramaBlendVariable")
    .method("LoadPanoramaFromPOI", &UIPanoramaView::LoadPanoramaFromPOI);
