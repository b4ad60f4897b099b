#include "game/GameTypes.h"

#include "game/fishes/FishesTypes.h"
#include "game/state/GameStateTypes.h"
#include "game/tutorials/TutorialModules.h"

namespace Game {

// Each feature adds its own registration function here as it lands.
void RegisterGameRulesTypes(Platform::Engine& engine)
{
    RegisterGameStateTypes(engine);
    RegisterFishesTypes(engine);
    Tutorials::RegisterTutorialsTypes(engine);
}

} // namespace Game
