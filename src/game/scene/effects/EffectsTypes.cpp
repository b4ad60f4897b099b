/*
 * Enters the component types of this folder into the engine's registry, each under a string name.
 * The definitions of Spark and CurrencyTextEffect come in through the headers of their pools.
 */
#include "game/scene/effects/EffectsTypes.h"

#include "game/scene/effects/ChestRenderer.h"
#include "game/scene/effects/CurrencyExplossionEffectPool.h"
#include "game/scene/effects/CurrencyTextEffectPool.h"
#include "game/scene/effects/GlobalLevelMultiplierEffect.h"
#include "game/scene/effects/HalloweenIslandAnimation.h"
#include "game/scene/effects/RandomSprite.h"
#include "game/scene/effects/SparksPool.h"
#include "game/scene/effects/Wink.h"
#include "platform/app/Engine.h"

namespace Game {

void RegisterEffectsTypes(Platform::Engine& engine)
{
    // Taken by reference, so that the entries land in the engine's own registry.
    auto& components = engine.ComponentTypes();
    components.Register<CurrencyExplossionEffect>("CurrencyExplossionEffect");
    components.Register<CurrencyExplossionEffectPool>("CurrencyExplossionEffectPool");
    components.Register<CurrencyTextEffect>("CurrencyTextEffect");
    components.Register<CurrencyTextEffectPool>("CurrencyTextEffectPool");
    components.Register<Spark>("Spark");
    components.Register<SparksPool>("SparksPool");
    // Wink and UiWink add nothing to their shared base, yet each is a type of its own and so takes
    // its own entry and name.
    components.Register<Wink>("Wink");
    components.Register<UiWink>("UiWink");
    components.Register<RandomSprite>("RandomSprite");
    components.Register<ChestRenderer>("ChestRenderer");
    components.Register<HalloweenIslandAnimation>("HalloweenIslandAnimation");
    components.Register<GlobalLevelMultiplierEffect>("GlobalLevelMultiplierEffect");
}

} // namespace Game
