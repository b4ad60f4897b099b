#include "game/scene/MainSceneTypes.h"

#include "platform/app/Engine.h"

namespace Game {

void RegisterMainSceneTypes(Platform::Engine& engine)
{
    // One registration call per feature folder.
    (void)engine;
}

} // namespace Game
