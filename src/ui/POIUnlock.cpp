/*
 * Derives the state of every button from the locked flags on the contents each time Unlock runs.
 * One pass sets the buttons and notes the index of the last unlocked content, then the following
 * one is made usable or, at the end, the finishing response runs. Unlock clears no flag itself, so
 * a content's flag must change before the call. Reset locks the contents again.
 */
#include "src/ui/POIUnlock.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "src/data/Content.h"

namespace promenade {

// Bindings are scene data: a broken one is reported once here, and skipped
// (content) or left alone (button) by the operations below.
void POIUnlock::Start() {
  for (std::size_t position = 0; position < _bindings.size(); ++position) ReportBinding(position, _bindings[position]);
}

void POIUnlock::ReportBinding(std::size_t position, const Binding& binding) const {
  const std::string prefix = "POIUnlock : \"" + gameObject().name() + "\" ";
  if (!binding.key) {
    engine::LogError(prefix + "binding " + std::to_string(position) + " has no content");
    // The checks below read the content, so they cannot run without one.
    return;
  }
  if (!binding.value) engine::LogError(prefix + "has no button for " + binding.key->id);
  const auto count = static_cast<std::int32_t>(_bindings.size());
  if (binding.key->index < 1 || binding.key->index > count)
    engine::LogWarning(prefix + binding.key->id + " has index " + std::to_string(binding.key->index) +
                       ", outside 1 to " + std::to_string(count));
}

void POIUnlock::Unlock() {
  const bool child = Content::CurrentAudience() == Content::Audience::CHILD;
  std::int32_t candidate = 0;
  for (const Binding& binding : _bindings) {
    if (!binding.key) continue;
    const bool unlocked = !binding.key->locked;
    if (binding.value) binding.value->SetInteractable(!child || unlocked);
    // The last unlocked binding in list order wins, not the highest index, so bindings belong in
    // ascending order. With three bindings and only the first unlocked, this ends at 1 and button
    // 2 is opened below.
    if (unlocked) candidate = binding.key->index;
  }
  // With all three unlocked, 3 equals the binding count and the response runs. On later calls
  // _finished is set, and the search for index 4 finds nothing.
  if (candidate == static_cast<std::int32_t>(_bindings.size()) && !_finished) {
    Finish();
    return;
  }
  SetInteractable(candidate + 1);
}

// Marked before the response runs, so a response that unlocks again cannot
// run it a second time.
void POIUnlock::Finish() {
  _finished = true;
  _onFinished.Invoke();
}

void POIUnlock::SetInteractable(std::int32_t index) {
  for (const Binding& binding : _bindings) {
    // The first binding with the index is the only one considered, even if it has no button.
    if (!binding.key || binding.key->index != index) continue;
    if (binding.value) binding.value->SetInteractable(true);
    return;
  }
}

void POIUnlock::Reset() {
  for (const Binding& binding : _bindings) {
    if (!binding.key) continue;
    // Locking comes before the button check, so a content without a button is locked again too.
    binding.key->locked = true;
    if (!binding.value) continue;
    binding.value->SetInteractable(false);
    if (auto* image = binding.value->GetComponent<engine::ui::Image>()) image->sprite = _poiUnseenSprite;
  }
  Content::ResetSeenContent();
  // Has to follow the loop, which disables every button, the first included. _finished stays set,
  // so a second run through the tour does not repeat the response.
  SetInteractable(1);
}

}  // namespace promenade

using promenade::POIUnlock;
using POIUnlockBinding = promenade::POIUnlock::Binding;
REFLECT_RECORD(POIUnlockBinding)
    .field("key", &POIUnlockBinding::key)
    .field("value", &POIUnlockBinding::value);
REFLECT_CLASS(POIUnlock, engine::Component)
    .field("_poiUnseenSprite", &POIUnlock::_poiUnseenSprite)
    .field("_onFinished", &POIUnlock::_onFinished)
    .field("_finished", &POIUnlock::_finished)
    .field("_bindings", &POIUnlock::_bindings)
    .method("Unlock", &POIUnlock::Unlock)
    .method("Reset", &POIUnlock::Reset);
