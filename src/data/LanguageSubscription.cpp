/*
 * Keeps at most one refresh attached to the language signal, remembered by its signal and id.
 */
#include "src/data/LanguageSubscription.h"

#include "engine/scene/World.h"
#include "src/data/Localization.h"

namespace promenade {

void LanguageSubscription::Subscribe(const engine::Component& owner, std::function<void()> refresh) {
  // Drops any earlier subscription first; otherwise its id would be overwritten and it could no
  // longer be removed.
  Unsubscribe();
  _signal = &Localization::OnCurrentLanguageChanged();
  std::string context = owner.TypeName() + ".Refresh on \"" + owner.gameObject().name() + "\"";
  engine::World* world = &owner.world();
  _id = _signal->Add([world, context = std::move(context), refresh = std::move(refresh)] {
    world->Guarded(context, refresh);
  });
}

void LanguageSubscription::Unsubscribe() {
  // A null _signal means not subscribed, so repeated calls do nothing.
  if (_signal) _signal->Remove(_id);
  _signal = nullptr;
}

}  // namespace promenade
