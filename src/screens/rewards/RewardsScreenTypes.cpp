/*
 * Fills two engine registries, one that maps names to component types and one that maps a type
 * name plus an operation name to a member function. Each type that has an operation is also
 * registered as a component under the same string, so the two tables agree on the name. Nothing is
 * created here. The function only needs an engine whose component and UI registries already exist.
 */
#include "screens/rewards/RewardsScreenTypes.h"

#include "platform/app/Engine.h"
#include "platform/ui/UiAction.h"
#include "screens/rewards/DailyRewardScreen.h"
#include "screens/rewards/DynamicInteractiveElementRewardScreen.h"
#include "screens/rewards/MissionButton.h"
#include "screens/rewards/MissionScreen.h"
#include "screens/rewards/NoticePanel.h"
#include "screens/rewards/NotifyIcon.h"
#include "screens/rewards/SidePanelLinks.h"
#include "screens/rewards/SpinWheelScreen.h"

namespace Screens::Rewards {

void RegisterRewardsScreenTypes(Platform::Engine& engine)
{
    // Both are held by reference, so the registrations land in the engine's own tables and not in
    // copies.
    auto& components = engine.ComponentTypes();
    auto& bindings = engine.GetUi().GetBindings();
    components.Register<WheelFace>("WheelFace");
    components.Register<SpinWheelSector>("SpinWheelSector");
    components.Register<SpinWheelScreen>("SpinWheelScreen");
    components.Register<DayPanel>("DayPanel");
    // The two strings are the lookup key and the member pointer is the target. Renaming the C++
    // method leaves the string valid, while changing the string breaks the templates that use it.
    bindings.Register<DayPanel>("DayPanel", "ShowFishInfo", &DayPanel::ShowFishInfo);
    components.Register<DailyRewardScreen>("DailyRewardScreen");
    bindings.Register<DailyRewardScreen>("DailyRewardScreen", "Claim", &DailyRewardScreen::Claim);
    components.Register<DailyRewardSidePanelLink>("DailyRewardSidePanelLink");
    // Only the link's press is bound. Its show and hide logic runs from the component's own
    // lifecycle and needs no template name.
    bindings.Register<DailyRewardSidePanelLink>(
        "DailyRewardSidePanelLink", "ShowDailyReward", &DailyRewardSidePanelLink::ShowDailyReward);
    components.Register<DynamicInteractiveElementRewardScreen>("DynamicInteractiveElementRewardScreen");
    components.Register<DynamicInteractiveElementRewardView>("DynamicInteractiveElementRewardView");
    components.Register<MissionScreen>("MissionScreen");
    bindings.Register<MissionScreen>("MissionScreen", "TakeReward", &MissionScreen::TakeReward);
    components.Register<MissionButton>("MissionButton");
    bindings.Register<MissionButton>("MissionButton", "ShowMissionInfo", &MissionButton::ShowMissionInfo);
    components.Register<MissionsSidePanelLink>("MissionsSidePanelLink");
    components.Register<MissionNoticePanel>("MissionNoticePanel");
    components.Register<SpinWheelNoticePanel>("SpinWheelNoticePanel");
    bindings.Register<SpinWheelNoticePanel>(
        "SpinWheelNoticePanel", "GoToSpinWheel", &SpinWheelNoticePanel::GoToSpinWheel);
    components.Register<PrestigeNoticePanel>("PrestigeNoticePanel");
    bindings.Register<PrestigeNoticePanel>("PrestigeNoticePanel", "GoToPrestige", &PrestigeNoticePanel::GoToPrestige);
    components.Register<TemporaryBoostNoticePanel>("TemporaryBoostNoticePanel");
    components.Register<PiggyBankNoticePanel>("PiggyBankNoticePanel");
    bindings.Register<PiggyBankNoticePanel>(
        "PiggyBankNoticePanel", "GoToPiggyBank", &PiggyBankNoticePanel::GoToPiggyBank);
    components.Register<NoticeBackground>("NoticeBackground");
    components.Register<NotifyIcon>("NotifyIcon");
    components.Register<BadgesNotify>("BadgesNotify");
    components.Register<MapNotify>("MapNotify");
    components.Register<StoreNotify>("StoreNotify");
    components.Register<SpinWheelIcon>("SpinWheelIcon");
    components.Register<SpinWheelNotify>("SpinWheelNotify");
    components.Register<SpinWheelSidePanelLink>("SpinWheelSidePanelLink");
    bindings.Register<SpinWheelSidePanelLink>(
        "SpinWheelSidePanelLink", "ShowSpinWheel", &SpinWheelSidePanelLink::ShowSpinWheel);
    // This binding stands apart from its component, which is registered near the top under the
    // same "SpinWheelScreen" string. Keep the two names equal.
    bindings.Register<SpinWheelScreen>("SpinWheelScreen", "PurchaseSpin", &SpinWheelScreen::PurchaseSpin);
}

} // namespace Screens::Rewards
