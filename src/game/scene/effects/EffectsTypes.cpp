#include "game/scene/effects/EffectsTypes.h"

#include "game/scene/effects/CurrencyExplossionEffectPool.h"
#include "game/scene/effects/CurrencyTextEffectPool.h"
#include "game/scene/effects/SparksPool.h"
#include "platform/app/Engine.h"

namespace Game {

void RegisterEffectsTypes(Platform::Engine& engine)
{
    auto& components = engine.ComponentTypes();
    components.Register<CurrencyExplossionEffect>("CurrencyExplossionEffect");
    components.Register<CurrencyExplossionEffectPool>("CurrencyExplossionEffectPool");
    components.Register<CurrencyTextEffect>("CurrencyTextEffect");
    components.Register<CurrencyTextEffectPool>("CurrencyTextEffectPool");
    components.Register<Spark>("Spark");
    components.Register<SparksPool>("SparksPool");
}

} // namespace Game
