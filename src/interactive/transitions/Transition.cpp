#include "src/interactive/transitions/Transition.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"

namespace tavrel::transitions {

Transition& Transition::rootTransition() {
  Transition* root = this;
  while (Transition* above = root->parent.get()) root = above;
  return *root;
}

void Transition::Dispose() {
  parent = nullptr;
  element = nullptr;
}

void Transition::Finish() {
  Dispose();
  started = false;
}

void Transition::Execute(elements::InteractiveElement* target) {
  element = target;
  Init();
  StartTransition();
  Process();
}

// A step that throws (a target gone, a template set up wrongly) ends the
// transition: repeating the failure every frame would hold whatever waits for
// it, the viewpoint's lock among them, for ever.
void Transition::Step() {
  if (!started) return;
  engine::Ref<Transition> alive(this);
  try {
    OnProcess();
  } catch (const std::exception& error) {
    if (!alive) throw;
    engine::LogException(error, TypeName() + ".OnProcess on \"" + gameObject().name() + "\"");
    finished = true;
  }
  if (!alive || !finished) return;
  if (!OnFinish.empty()) OnFinish(*this);
  if (alive) Finish();
}

Transition* Transition::Instantiate(engine::GameObject* prefab) {
  if (!prefab) return nullptr;
  engine::GameObject& copy = engine::Instantiate(*prefab);
  if (auto* transition = copy.GetComponent<Transition>()) return transition;
  engine::LogWarning("Transition : \"" + prefab->name() + "\" has no Transition component");
  copy.world().DestroyImmediate(copy);
  return nullptr;
}

}  // namespace tavrel::transitions

using tavrel::transitions::Transition;
REFLECT_CLASS(Transition, engine::Component)
    .field("finished", &Transition::finished)
    .field("parent", &Transition::parent)
    .method("Init", &Transition::Init)
    .method("StartTransition", &Transition::StartTransition)
    .method("Process", &Transition::Process);
