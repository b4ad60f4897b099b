/*
 * Ties each HUD component class to the name it is registered under in the engine's component
 * types, all in one call on an existing engine.
 */
#include "game/scene/hud/HudTypes.h"

#include "game/scene/hud/CurrencyText.h"
#include "game/scene/hud/CurrencyView.h"
#include "game/scene/hud/EconomyView.h"
#include "game/scene/hud/FittedRow.h"
#include "game/scene/hud/StreetAnchor.h"
#include "platform/app/Engine.h"

namespace Game {

void RegisterHudTypes(Platform::Engine& engine)
{
    auto& components = engine.ComponentTypes();
    // The economy's own stand-in already answers to "CurrencyView".
    components.Register<CurrencyView>("HudCurrencyView");
    // From here on each registered name is the same as its class name.
    components.Register<EconomyView>("EconomyView");
    components.Register<CurrencyText>("CurrencyText");
    components.Register<StreetAnchor>("StreetAnchor");
    components.Register<FittedRow>("FittedRow");
    components.Register<FittedRowItem>("FittedRowItem");
}

} // namespace Game
