/*
 * Enters the aquarium's component classes in the engine's component type table, each under a
 * string name. The names are separate literals, so renaming a class in code does not change the
 * name it is registered under.
 */
#include "game/scene/aquarium/AquariumTypes.h"

#include "game/scene/aquarium/Fish.h"
#include "game/scene/aquarium/FishAI.h"
#include "game/scene/aquarium/FishRenderer.h"
#include "game/scene/aquarium/FishSpawner.h"
#include "game/scene/aquarium/ImprovesGeneratorFishesController.h"
#include "game/scene/aquarium/SpecialFishesView.h"
#include "platform/app/Engine.h"

namespace Game {

void RegisterAquariumTypes(Platform::Engine& engine)
{
    auto& components = engine.ComponentTypes();
    components.Register<Fish>("Fish");
    components.Register<FishAI>("FishAI");
    components.Register<FishRenderer>("FishRenderer");
    components.Register<FishSpawner>("FishSpawner");
    components.Register<ImprovesGeneratorFishesController>("ImprovesGeneratorFishesController");
    components.Register<SpecialFishesView>("SpecialFishesView");
}

} // namespace Game
