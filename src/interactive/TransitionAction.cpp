#include "src/interactive/TransitionAction.h"

#include "engine/reflect/Reflect.h"
#include "src/interactive/GlobalSettings.h"
#include "src/interactive/transitions/Transition.h"

namespace tavrel::actions {

namespace {

using transitions::Transition;

// Runs a step of a transition's start; one that throws leaves no copy behind.
template <class Start>
void StartOrDrop(Transition& transition, Start start) {
  engine::Ref<engine::GameObject> copy = &transition.gameObject();
  try {
    start();
  } catch (...) {
    if (copy) copy->world().DestroyImmediate(*copy);
    throw;
  }
}

}  // namespace

Transition* TransitionAction::GetTransition(engine::GameObject* prefab) const { return Transition::Instantiate(prefab); }

void TransitionAction::Invoke(elements::InteractiveElement* element) {
  // A second start would release the lock while the first transition still runs.
  if (isWaiting()) return;
  Transition* before = GetTransition(beforeTransitionPrefab.get());
  if (!before) before = plugins::GlobalSettings::GetBeforeTransition(world());
  if (!before) return InvokeAction(element);

  _locked = element ? element->pano() : nullptr;
  if (_locked) _locked->locked = true;
  _before = before;
  before->OnFinish.Add([self = engine::Ref<TransitionAction>(this), target = engine::Ref<elements::InteractiveElement>(element)](
                           Transition& finished) {
    if (self) self->OnBeforeFinished(finished, target);
  });
  before->element = element;
  try {
    StartOrDrop(*before, [before] {
      before->Init();
      before->StartTransition();
      before->Process();
    });
  } catch (...) {
    ReleaseLock();
    throw;
  }
}

void TransitionAction::OnBeforeFinished(Transition& before, engine::Ref<elements::InteractiveElement> element) {
  ReleaseLock();
  engine::World& world = this->world();
  world.Destroy(before.gameObject());
  // The work may destroy this action (it lives on the element's instance, and
  // loading another panorama takes the instance along): keep what comes after.
  engine::Ref<engine::GameObject> afterPrefab = afterTransitionPrefab;
  InvokeAction(element.get());
  Transition* after = Transition::Instantiate(afterPrefab.get());
  if (!after) after = plugins::GlobalSettings::GetAfterTransition(world);
  if (!after) return;
  after->OnFinish.Add([&world](Transition& done) { world.Destroy(done.gameObject()); });
  StartOrDrop(*after, [after] { after->Execute(nullptr); });
}

void TransitionAction::ReleaseLock() {
  if (_locked) _locked->locked = false;
  _locked = nullptr;
  _before = nullptr;
}

void TransitionAction::OnDestroy() {
  if (!_before) return;
  world().Destroy(_before->gameObject());
  ReleaseLock();
}

}  // namespace tavrel::actions

using tavrel::actions::TransitionAction;
REFLECT_CLASS(TransitionAction, tavrel::actions::InteractiveElementAction)
    .field("beforeTransitionPrefab", &TransitionAction::beforeTransitionPrefab)
    .field("afterTransitionPrefab", &TransitionAction::afterTransitionPrefab);
