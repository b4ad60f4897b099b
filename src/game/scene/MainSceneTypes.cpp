/*
 * Registers the main scene's component types with the engine it is given, by passing that engine
 * to one registration function per feature folder. A new folder's components are included only
 * once its header and its call are added here.
 */
#include "game/scene/MainSceneTypes.h"

#include "game/scene/aquarium/AquariumTypes.h"
#include "game/scene/bonus/BonusTypes.h"
#include "game/scene/effects/EffectsTypes.h"
#include "game/scene/hud/HudTypes.h"
#include "game/scene/screens/ScreensTypes.h"
#include "game/scene/street/StreetTypes.h"
#include "game/scene/tower/TowerTypes.h"
#include "game/scene/widgets/WidgetsTypes.h"
#include "platform/app/Engine.h"

namespace Game {

void RegisterMainSceneTypes(Platform::Engine& engine)
{
    // One registration call per feature folder.
    RegisterScreensTypes(engine);
    RegisterHudTypes(engine);
    RegisterEffectsTypes(engine);
    RegisterWidgetsTypes(engine);
    RegisterAquariumTypes(engine);
    RegisterStreetTypes(engine);
    RegisterTowerTypes(engine);
    RegisterBonusTypes(engine);
}

} // namespace Game
