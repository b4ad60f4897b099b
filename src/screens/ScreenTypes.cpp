/*
 * Hands one engine to the registration function of each screen group in turn. The events group,
 * for example, adds its components to the engine's registry and binds the operations its buttons
 * call.
 */
#include "screens/ScreenTypes.h"

#include "screens/events/EventsScreenTypes.h"
#include "screens/menu/MenuScreenTypes.h"
#include "screens/offers/OffersScreenTypes.h"
#include "screens/progress/ProgressScreenTypes.h"
#include "screens/rewards/RewardsScreenTypes.h"
#include "screens/settings/SettingsScreenTypes.h"
#include "screens/shop/ShopScreenTypes.h"
#include "screens/specialevent/SpecialEventScreenTypes.h"
#include "screens/store/StoreScreenTypes.h"
#include "screens/tutorial/TutorialScreenTypes.h"

namespace Screens {

// Runs the groups one after another on the same engine. A new group needs its header and a call
// here, or its screens stay unregistered.
void RegisterScreenTypes(Platform::Engine& engine)
{
    // One registration call per screen group.
    Events::RegisterEventsScreenTypes(engine);
    Shop::RegisterShopScreenTypes(engine);
    Offers::RegisterOffersScreenTypes(engine);
    Settings::RegisterSettingsScreenTypes(engine);
    Menu::RegisterMenuScreenTypes(engine);
    Store::RegisterStoreScreenTypes(engine);
    Tutorial::RegisterTutorialScreenTypes(engine);
    Progress::RegisterProgressScreenTypes(engine);
    Rewards::RegisterRewardsScreenTypes(engine);
    SpecialEvent::RegisterSpecialEventScreenTypes(engine);
}

} // namespace Screens
