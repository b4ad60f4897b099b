/*
 * Enters three component classes in the engine's component type registry, each under its own class
 * name as text, so that renaming a class leaves its key unchanged.
 */
#include "game/scene/bonus/BonusTypes.h"

#include "game/scene/bonus/Balloon.h"
#include "game/scene/bonus/DynamicInteractiveElementsView.h"
#include "game/scene/bonus/Ufo.h"
#include "platform/app/Engine.h"

namespace Game {

void RegisterBonusTypes(Platform::Engine& engine)
{
    auto& components = engine.ComponentTypes();
    components.Register<Balloon>("Balloon");
    components.Register<Ufo>("Ufo");
    components.Register<DynamicInteractiveElementsView>("DynamicInteractiveElementsView");
}

} // namespace Game
