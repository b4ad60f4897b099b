#include "game/scene/hud/HudTypes.h"

#include "game/scene/hud/CurrencyText.h"
#include "game/scene/hud/CurrencyView.h"
#include "game/scene/hud/EconomyView.h"
#include "platform/app/Engine.h"

namespace Game {

void RegisterHudTypes(Platform::Engine& engine)
{
    auto& components = engine.ComponentTypes();
    // The economy's own stand-in already answers to "CurrencyView".
    components.Register<CurrencyView>("HudCurrencyView");
    components.Register<EconomyView>("EconomyView");
    components.Register<CurrencyText>("CurrencyText");
}

} // namespace Game
