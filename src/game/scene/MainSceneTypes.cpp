#include "game/scene/MainSceneTypes.h"

#include "game/scene/aquarium/AquariumTypes.h"
#include "game/scene/street/StreetTypes.h"
#include "platform/app/Engine.h"

namespace Game {

void RegisterMainSceneTypes(Platform::Engine& engine)
{
    // One registration call per feature folder.
    RegisterAquariumTypes(engine);
    RegisterStreetTypes(engine);
}

} // namespace Game
