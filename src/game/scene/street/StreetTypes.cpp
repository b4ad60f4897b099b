/*
 * Makes the street's classes known to the engine under fixed string names, seven as component
 * types and the walkers' pool as an asset type.
 */
#include "game/scene/street/StreetTypes.h"

#include "game/scene/street/CharacterRenderer.h"
#include "game/scene/street/ClockHands.h"
#include "game/scene/street/Cloud.h"
#include "game/scene/street/CloudsManager.h"
#include "game/scene/street/WalkerCharacter.h"
#include "game/scene/street/WalkerCharacterAI.h"
#include "game/scene/street/WalkerCharactersPool.h"
#include "game/scene/street/WalkerCharactersSpawner.h"
#include "platform/app/Engine.h"

namespace Game {

void RegisterStreetTypes(Platform::Engine& engine)
{
    auto& components = engine.ComponentTypes();
    components.Register<Cloud>("Cloud");
    components.Register<CloudsManager>("CloudsManager");
    components.Register<ClockHands>("ClockHands");
    components.Register<CharacterRenderer>("CharacterRenderer");
    components.Register<WalkerCharacter>("WalkerCharacter");
    components.Register<WalkerCharacterAI>("WalkerCharacterAI");
    components.Register<WalkerCharactersSpawner>("WalkerCharactersSpawner");
    // The pool derives from DataAsset rather than Component, so it goes into the asset registry; a
    // single pool can then serve several spawners.
    engine.AssetTypes().Register<WalkerCharactersPool>("WalkerCharactersPool");
}

} // namespace Game
