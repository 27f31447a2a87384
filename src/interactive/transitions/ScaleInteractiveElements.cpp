/*
 * Scales a chosen set of elements together over the transition's duration. Init collects them and
 * stores a start and an end scale on each element as runtime fields; Process reads these back and
 * blends them. Elements that cannot be scaled stay in the list and are passed over.
 */
#include "src/interactive/transitions/ScaleInteractiveElements.h"

#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"
#include "src/interactive/DirectionManager.h"
#include "src/interactive/HotSpotManager.h"
#include "src/interactive/IScalableElement.h"

namespace tavrel::transitions {

using elements::IScalableElement;

void ScaleInteractiveElements::Dispose() {
  TimeBasedTransition::Dispose();
  elements.clear();
}

template <class List>
void ScaleInteractiveElements::AddAll(const List* list) {
  // A panorama without that manager, or an element without one, adds nothing.
  if (!list) return;
  for (const auto& item : list->items()) elements.emplace_back(item.get());
}

void ScaleInteractiveElements::Collect(const Pano& pano) {
  switch (elementType) {
    case ElementType::activeElement:
      if (element) elements.push_back(element);
      break;
    case ElementType::allElements:
      AddAll(pano.GetComponent<hotspots::HotSpotManager>());
      AddAll(pano.GetComponent<directions::DirectionManager>());
      break;
    case ElementType::allSameTypeElements:
      // At most one of the two casts is expected to match, and without an active element neither
      // does, leaving the list empty.
      if (auto* hotspot = dynamic_cast<hotspots::HotSpot*>(element.get())) AddAll(hotspot->manager());
      if (auto* direction = dynamic_cast<directions::Direction*>(element.get())) AddAll(direction->manager());
      break;
  }
}

void ScaleInteractiveElements::Init() {
  // A repeated Init starts from an empty list, so no element is listed twice. The panorama is
  // looked up in the world rather than taken from the element, and when there is none even
  // activeElement collects nothing.
  elements.clear();
  // Nothing to scale without a viewpoint; the transition still lasts its duration.
  if (Pano* pano = world().FindObjectOfType<Pano>()) Collect(*pano);
  for (const auto& listed : elements) {
    auto* scalable = dynamic_cast<IScalableElement*>(listed.get());
    if (!scalable) continue;
    const engine::Vector3 current = scalable->scale();
    // Kept per element because original scales can differ; one shared pair could not bring each
    // from its own size.
    listed->Set(kFromScale, fromScaleIsOriginal ? current : fromScale);
    listed->Set(kToScale, toScaleIsOriginal ? current : toScale);
  }
}

void ScaleInteractiveElements::Process() {
  // A curve that overshoots, say to 1.2, is held at 1, so the scale stays between its two ends.
  const float k = engine::Mathf::Clamp01(curvedProgress());
  for (const auto& listed : elements) {
    auto* scalable = dynamic_cast<IScalableElement*>(listed.get());  // none once the element is gone
    if (!scalable) continue;
    const auto from = listed->GetRuntimeField<engine::Vector3>(kFromScale);
    const auto to = listed->GetRuntimeField<engine::Vector3>(kToScale);
    // From 1 to 0 at k = 0.25 gives 0.75. An element lacking either field keeps its scale.
    if (from && to) scalable->SetScale(*from + (*to - *from) * k);
  }
}

}  // namespace tavrel::transitions

using tavrel::transitions::ScaleInteractiveElements;
REFLECT_ENUM(ScaleInteractiveElements::ElementType, activeElement, allElements, allSameTypeElements);
REFLECT_CLASS(ScaleInteractiveElements, tavrel::transitions::TimeBasedTransition)
    .field("elementType", &ScaleInteractiveElements::elementType)
    .field("fromScale", &ScaleInteractiveElements::fromScale)
    .field("fromScaleIsOriginal", &ScaleInteractiveElements::fromScaleIsOriginal)
    .field("toScale", &ScaleInteractiveElements::toScale)
    .field("toScaleIsOriginal", &ScaleInteractiveElements::toScaleIsOriginal);
