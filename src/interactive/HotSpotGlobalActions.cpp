/*
 * Ties the global actions of hotspots to the shared registration templates, with HotSpotManager as
 * the manager type. Enabling registers the component and disabling unregisters it, so both calls
 * must name the same pair of types.
 */
#include "src/interactive/HotSpotGlobalActions.h"

#include "engine/reflect/Reflect.h"
#include "src/interactive/GlobalActionsRegistration.h"
#include "src/interactive/HotSpotManager.h"

namespace tavrel::hotspots {

using Shared = elements::SharedGlobalActions<HotSpotGlobalActions, HotSpotManager>;

// The shared entry is kept per world and is null while none is set.
HotSpotGlobalActions* HotSpotGlobalActions::instance(engine::World& world) { return world.State<Shared>().instance.get(); }

void HotSpotGlobalActions::OnEnableLate() { elements::RegisterGlobalActions<HotSpotGlobalActions, HotSpotManager>(*this); }

void HotSpotGlobalActions::OnDisable() { elements::UnregisterGlobalActions<HotSpotGlobalActions, HotSpotManager>(*this); }

}  // namespace tavrel::hotspots

REFLECT_CLASS(tavrel::hotspots::HotSpotGlobalActions, tavrel::elements::InteractiveElementGlobalActions);
