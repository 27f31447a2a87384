#pragma once
// Covers the screen with a blurred copy of what lies beneath, the blur
// radius moving from fromRadius to toRadius (screen pixels) through the
// material's float radiusFieldName. The material is a copy of blurMaterial,
// else one with the shader "Tavrel/Transitions/ImageBlur". Like the tint, the
// cover stays until the root of the transition tree finishes.
#include <string>

#include "src/interactive/transitions/UITransition.h"

namespace engine {
class Material;
}

namespace tavrel::transitions {

class BlurTransition : public UITransition {
 public:
  static constexpr const char* kShaderName = "Tavrel/Transitions/ImageBlur";

  engine::Ref<engine::Material> blurMaterial;
  std::string radiusFieldName = "_Radius";
  float fromRadius = 0;
  float toRadius = 30;

  std::string containerName() const override { return "__Tavrel Blur__"; }

  void Dispose() override;
  void Finish() override { started = false; }
  // Throws std::invalid_argument when there is neither a material nor the shader.
  void Init() override;
  void Process() override;

  engine::Material* material() const { return _material.get(); }

 private:
  REFLECTED(BlurTransition);

  engine::Ref<engine::Material> _material;
};

}  // namespace tavrel::transitions
