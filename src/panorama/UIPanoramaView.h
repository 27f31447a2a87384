#pragma once
// The screen laid over the panorama: the current POI's title and number, and
// the blend slider's view, shown only for panoramas that can blend, its ends
// labelled with the labels of the panorama's first and last face sets (in the
// current language, following its changes). The slider's own response sets
// the blend variable.
#include "engine/core/Ref.h"
#include "engine/reflect/Access.h"
#include "src/data/LanguageSubscription.h"
#include "src/ui/UIView.h"

namespace engine::ui {
class Text;
}

namespace promenade {

class ContentVariable;
class FloatVariable;
class Panorama;

class UIPanoramaView : public UIView {
 public:
  // Reads the POI the variable holds; one without a panorama leaves the
  // labels and the slider as they are.
  void LoadPanoramaFromPOI();

  Panorama* currentPanorama() const { return _currentPanorama.get(); }

  engine::Ref<ContentVariable> _currentPOIVariable;                // required
  engine::Ref<FloatVariable> _currentPanoramaBlendVariable;        // required; only checked here
  engine::Ref<UIView> _slider;                                     // may be absent
  engine::Ref<engine::ui::Text> _poiNameText;                      // may be absent
  engine::Ref<engine::ui::Text> _poiIndexText;                     // may be absent
  engine::Ref<engine::ui::Text> _blendStartLabel;                  // may be absent
  engine::Ref<engine::ui::Text> _blendEndLabel;                    // may be absent

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  REFLECTED(UIPanoramaView);
  void ShowBlendLabels();

  LanguageSubscription _languageSubscription;

  engine::Ref<Panorama> _currentPanorama;
};

}  // namespace promenade
