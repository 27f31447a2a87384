/*
 * Binds the shared registration helpers to directions. Enabling hands the component to the manager
 * on its own object or else puts it in the world's shared slot, which instance reads; disabling
 * empties that slot unless a manager owns the component.
 */
#include "src/interactive/DirectionGlobalActions.h"

#include "engine/reflect/Reflect.h"
#include "src/interactive/GlobalActionsRegistration.h"
#include "src/interactive/DirectionManager.h"

namespace tavrel::directions {

using Shared = elements::SharedGlobalActions<DirectionGlobalActions, DirectionManager>;

DirectionGlobalActions* DirectionGlobalActions::instance(engine::World& world) { return world.State<Shared>().instance.get(); }

void DirectionGlobalActions::OnEnableLate() { elements::RegisterGlobalActions<DirectionGlobalActions, DirectionManager>(*this); }

void DirectionGlobalActions::OnDisable() { elements::UnregisterGlobalActions<DirectionGlobalActions, DirectionManager>(*this); }

}  // namespace tavrel::directions

REFLECT_CLASS(tavrel::directions::DirectionGlobalActions, tavrel::elements::InteractiveElementGlobalActions);
