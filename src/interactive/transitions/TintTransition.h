#pragma once
// Covers the screen with a colour that moves from fromColor to toColor (by
// default from clear to opaque black). The cover keeps its last colour until
// the root of the transition tree finishes: a tint to black inside a
// consecutive composite keeps the screen black while later children run.
#include <string>

#include "engine/core/Color.h"
#include "src/interactive/transitions/UITransition.h"

namespace engine::ui {
class Image;
}

namespace tavrel::transitions {

class TintTransition : public UITransition {
 public:
  engine::Color fromColor{0, 0, 0, 0};
  engine::Color toColor{0, 0, 0, 1};

  std::string containerName() const override { return "__Tavrel Tint__"; }

  void Dispose() override;
  void Finish() override { started = false; }
  void Init() override;
  void Process() override;

 private:
  REFLECTED(TintTransition);

  engine::Ref<engine::ui::Image> _image;
};

}  // namespace tavrel::transitions
