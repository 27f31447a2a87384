#pragma once
// Shows a localized sprite on the image of its scene object and follows
// language changes while it is active.
#include "engine/core/Ref.h"
#include "engine/reflect/Access.h"
#include "src/data/LanguageSubscription.h"
#include "engine/scene/Component.h"
#include "src/data/Localized.h"
#include "src/data/Media.h"
#include "src/data/UiStandIns.h"

namespace promenade {

class LocalizedImage : public engine::Component {
 public:
  Localized<engine::Ref<Sprite>> _sprite;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  REFLECTED(LocalizedImage);
  void Refresh();

  engine::Ref<Image> _imgComponent;
  LanguageSubscription _subscription;
};

}  // namespace promenade
