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
  if (!_currentPOIVariable) engine::LogError("UIPanoramaView : Current POI Variable reference is required");
  if (!_currentPanoramaBlendVariable)
    engine::LogError("UIPanoramaView : Current Panorama Blend Variable reference is required");
}

void UIPanoramaView::LoadPanoramaFromPOI() {
  if (!_currentPOIVariable) return;  // reported at start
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
  if (_poiNameText) _poiNameText->SetText(_currentPOIVariable->ContentTitle().value_or(""));
  if (_poiIndexText) _poiIndexText->SetText(std::to_string(_currentPOIVariable->ContentIndex()));
}

}  // namespace promenade

using promenade::UIPanoramaView;
REFLECT_CLASS(UIPanoramaView, promenade::UIView)
    .field("_currentPOIVariable", &UIPanoramaView::_currentPOIVariable)
    .field("_currentPanoramaBlendVariable", &UIPanoramaView::_currentPanoramaBlendVariable)
    .field("_slider", &UIPanoramaView::_slider)
    .field("_poiNameText", &UIPanoramaView::_poiNameText)
    .field("_poiIndexText", &UIPanoramaView::_poiIndexText)
    .field("_currentPanorama", &UIPanoramaView::_currentPanorama)
    .method("LoadPanoramaFromPOI", &UIPanoramaView::LoadPanoramaFromPOI);
