/*
 * Hands one engine to each module's registration function in turn, so that callers need a single
 * call before they load assets or scenes. GameHost::Boot and the window yardstick both make it
 * ahead of the backend's Init and their first Load.
 */
#include "app/GameTypes.h"

#include "analytics/AnalyticsTypes.h"
#include "economy/EconomyTypes.h"
#include "engagement/EngagementTypes.h"
#include "fishing/FishingTypes.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"
#include "game/scene/MainSceneTypes.h"
#include "platform/app/Engine.h"
#include "screens/ScreenTypes.h"
#include "services/ServicesTypes.h"
#include "toolkit/ToolkitTypes.h"
#ifdef TIDEMOOR_TEST_PURCHASES
    #include "services/purchases/DummyInAppPurchasesProvider.h"
#endif

namespace App {

void RegisterGameTypes(Platform::Engine& engine)
{
    Framework::RegisterFrameworkTypes(engine);
    Toolkit::RegisterToolkitTypes(engine);
    Economy::RegisterEconomyTypes(engine);
    Services::RegisterServicesTypes(engine);
    Engagement::RegisterEngagementTypes(engine);
    Game::RegisterGameRulesTypes(engine);
    Game::RegisterMainSceneTypes(engine);
    Screens::RegisterScreenTypes(engine);
    Fishing::RegisterFishingTypes(engine);
    Analytics::RegisterAnalyticsTypes(engine);
#ifdef TIDEMOOR_TEST_PURCHASES
    // Takes no engine, unlike the calls above; the provider is compiled in only when
    // TIDEMOOR_TEST_PURCHASES is defined.
    Services::Purchases::RegisterDummyInAppPurchasesProvider();
#endif
}

} // namespace App
