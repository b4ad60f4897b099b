/*
 * Connects the names used in screen data with C++ code through two registries. A component name
 * leads to a class in the engine's own registry, while a screen name plus an operation name leads
 * to a member function through the static Bindings. The pair "RewardScreen" and "Next" thus
 * answers a button bound to "RewardScreen.Next". The compiler cannot check these strings against
 * the data, so a name changed here must change in the templates that use it too.
 */
#include "screens/store/StoreScreenTypes.h"

#include "platform/app/Engine.h"
#include "platform/ui/UiAction.h"
#include "screens/store/AdView.h"
#include "screens/store/AdsAnalyticsController.h"
#include "screens/store/RequestAdScreen.h"
#include "screens/store/RewardScreen.h"
#include "screens/store/TankLevelScreen.h"
#include "screens/store/WatchAdsRewardedSidePanelLink.h"
#include "screens/store/WatchVideoButton.h"
#include "screens/store/WatchVideoRewardedScreen.h"
#include "screens/store/WatchVideoRewardedWidget.h"

namespace Screens::Store {

void RegisterStoreScreenTypes(Platform::Engine& engine)
{
    using Platform::UI::Bindings;
    // Taken by reference, so that the registrations land in the engine's registry and not in a
    // copy.
    auto& components = engine.ComponentTypes();
    components.Register<AdView>("AdView");
    components.Register<AdsAnalyticsController>("AdsAnalyticsController");
    components.Register<RequestAdScreen>("RequestAdScreen");
    Bindings::Register<RequestAdScreen>("RequestAdScreen", "HideRequestFail", &RequestAdScreen::HideRequestFail);
    components.Register<RewardScreen>("RewardScreen");
    components.Register<RewardView>("RewardView");
    Bindings::Register<RewardScreen>("RewardScreen", "Next", &RewardScreen::Next);
    components.Register<WatchVideoRewardedWidget>("WatchVideoRewardedWidget");
    Bindings::Register<WatchVideoRewardedWidget>(
        "WatchVideoRewardedWidget", "TakeReward", &WatchVideoRewardedWidget::TakeReward);
    // The registered name is "TankLevel", not the class name, and the binding below repeats it;
    // data that says "TankLevelScreen" would not match either one.
    components.Register<TankLevelScreen>("TankLevel");
    Bindings::Register<TankLevelScreen>("TankLevel", "Upgrade", &TankLevelScreen::Upgrade);
    components.Register<WatchVideoButton>("WatchVideoButton");
    Bindings::Register<WatchVideoButton>("WatchVideoButton", "WatchVideo", &WatchVideoButton::WatchVideo);
    Bindings::Register<WatchVideoButton>("WatchVideoButton", "VideoNotAvailable", &WatchVideoButton::VideoNotAvailable);
    components.Register<WatchVideoRewardedScreen>("WatchVideoRewardedScreen");
    Bindings::Register<WatchVideoRewardedScreen>(
        "WatchVideoRewardedScreen", "TakeReward", &WatchVideoRewardedScreen::TakeReward);
    components.Register<WatchAdsRewardedIcon>("WatchAdsRewardedIcon");
    components.Register<WatchAdsRewardedSidePanelLink>("WatchAdsRewardedSidePanelLink");
    Bindings::Register<WatchAdsRewardedSidePanelLink>(
        "WatchAdsRewardedSidePanelLink",
        "ShowWatchVideoRewarded",
        &WatchAdsRewardedSidePanelLink::ShowWatchVideoRewarded);
}

} // namespace Screens::Store
