#pragma once
// Keeps its rectangle the largest one of `aspectRatio` (width over height)
// that fits inside its parent's, centred in it, on every layout pass: a
// picture whose parts are placed by fractions of it (a puzzle's board) keeps
// its shape on a portrait phone and a landscape window alike.
#include "engine/scene/Component.h"
#include "engine/ui/ILayoutElement.h"

namespace engine::ui {

class AspectRatioFitter : public Component, public ILayoutSelfController {
 public:
  float aspectRatio = 1;

  void SetLayoutHorizontal() override { Fit(); }
  void SetLayoutVertical() override { Fit(); }

 protected:
  void OnEnable() override { Fit(); }

 private:
  void Fit();
};

}  // namespace engine::ui
