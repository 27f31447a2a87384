/*
 * Draws a full-screen image whose material blurs what is beneath, and changes the blur radius as
 * the transition progresses. Init makes a private material and the image, Process writes the
 * radius, and Dispose destroys the material.
 */
#include "src/interactive/transitions/BlurTransition.h"

#include <memory>

#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/ui/Image.h"

namespace tavrel::transitions {

void BlurTransition::Init() {
  auto made = blurMaterial ? std::make_unique<engine::Material>(*blurMaterial)
                           : std::make_unique<engine::Material>(engine::Shader::Find(kShaderName));
  // The world owns the material, and this transition keeps only a reference until Dispose.
  _material = &world().Own(std::move(made));
  // The base goes first because displayGameObject is used right after it.
  UITransition::Init();
  auto& image = displayGameObject->AddComponent<engine::ui::Image>();
  image.material = _material;
  FitToScreen(image);
  DisposeWithRoot();
}

void BlurTransition::Process() {
  UITransition::Process();
  // With the default radii, a curved progress of 0.5 gives 15.
  if (_material) _material->SetFloat(radiusFieldName, engine::Mathf::Lerp(fromRadius, toRadius, curvedProgress()));
}

void BlurTransition::Dispose() {
  UITransition::Dispose();
  if (_material) world().DestroyImmediate(*_material);
  _material = nullptr;
}

}  // namespace tavrel::transitions

using tavrel::transitions::BlurTransition;
REFLECT_CLASS(BlurTransition, tavrel::transitions::UITransition)
    .field("blurMaterial", &BlurTransition::blurMaterial)
    .field("radiusFieldName", &BlurTransition::radiusFieldName)
    .field("fromRadius", &BlurTransition::fromRadius)
    .field("toRadius", &BlurTransition::toRadius);
