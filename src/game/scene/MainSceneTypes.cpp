#include "game/scene/MainSceneTypes.h"

#include "game/scene/tower/TowerTypes.h"
#include "platform/app/Engine.h"

namespace Game {

void RegisterMainSceneTypes(Platform::Engine& engine)
{
    // One registration call per feature folder.
    RegisterTowerTypes(engine);
}

} // namespace Game
