/*
 * Ties the names used in scene data to the classes of these screens. One table maps a component
 * name to its type, the other maps a component name and a method name to a member function that
 * the UI can call. The names are plain strings that the compiler does not check against the data,
 * so renaming a class or method here leaves its string to be kept or changed on purpose.
 */
#include "screens/progress/ProgressScreenTypes.h"

#include "platform/app/Engine.h"
#include "platform/ui/UiAction.h"
#include "screens/progress/BadgesScreen.h"
#include "screens/progress/BasicFishPanel.h"
#include "screens/progress/ConfirmPrestigeScreen.h"
#include "screens/progress/FishesNotifyBadge.h"
#include "screens/progress/FishesScreen.h"
#include "screens/progress/FishesView.h"
#include "screens/progress/GlobalInfoPanel.h"
#include "screens/progress/LocationPanel.h"
#include "screens/progress/MapScreen.h"
#include "screens/progress/MapView.h"
#include "screens/progress/Plane.h"
#include "screens/progress/PrestigeCounter.h"
#include "screens/progress/PrestigeFailedScreen.h"
#include "screens/progress/PrestigeSuccessfullScreen.h"
#include "screens/progress/PrestigeSuccessfullView.h"
#include "screens/progress/SpecialFishDealPanel.h"
#include "screens/progress/SpecialFishesWidget.h"
#include "screens/progress/SpecialImprovementPanel.h"
#include "screens/progress/SpecialImprovementsScreen.h"

namespace Screens::Progress {

// Each component is registered under its class name, followed by the methods the UI may call on
// it. A new button handler needs a line here as well as its method.
void RegisterProgressScreenTypes(Platform::Engine& engine)
{
    auto& components = engine.ComponentTypes();
    auto& bindings = engine.GetUi().GetBindings();
    components.Register<FishesView>("FishesView");
    components.Register<FishesScreen>("FishesScreen");
    // The two strings together make up the name an action uses: "FishesScreen" and "ImproveAll"
    // stand for "FishesScreen.ImproveAll", the form in which PrestigeFailedScreen's notes name its
    // retry action.
    bindings.Register<FishesScreen>("FishesScreen", "ImproveAll", &FishesScreen::ImproveAll);
    components.Register<BasicFishPanel>("BasicFishPanel");
    bindings.Register<BasicFishPanel>("BasicFishPanel", "Purchase", &BasicFishPanel::Purchase);
    bindings.Register<BasicFishPanel>("BasicFishPanel", "ShowFishInfo", &BasicFishPanel::ShowFishInfo);
    // A type without bindings is still registered, so that it can be found by name; it merely
    // offers no method to UI actions.
    components.Register<FishesNotifyBadge>("FishesNotifyBadge");
    components.Register<SpecialFishesWidget>("SpecialFishesWidget");
    components.Register<SpecialFishDealPanel>("SpecialFishDealPanel");
    // Purchase and ShowFishInfo are bound for BasicFishPanel too; the component name keeps the
    // handlers apart.
    bindings.Register<SpecialFishDealPanel>("SpecialFishDealPanel", "Purchase", &SpecialFishDealPanel::Purchase);
    bindings.Register<SpecialFishDealPanel>(
        "SpecialFishDealPanel", "ShowFishInfo", &SpecialFishDealPanel::ShowFishInfo);
    components.Register<SpecialImprovementsScreen>("SpecialImprovementsScreen");
    bindings.Register<SpecialImprovementsScreen>(
        "SpecialImprovementsScreen", "OnScrollRectMove", &SpecialImprovementsScreen::OnScrollRectMove);
    components.Register<SpecialImprovementPanel>("SpecialImprovementPanel");
    bindings.Register<SpecialImprovementPanel>("SpecialImprovementPanel", "Upgrade", &SpecialImprovementPanel::Upgrade);
    components.Register<MapView>("MapView");
    components.Register<MapScreen>("MapScreen");
    // RetryWrite is left out of these bindings, as PrestigeFailedScreen finds the map screen and
    // calls it from code.
    bindings.Register<MapScreen>("MapScreen", "ShowConfirmPrestige", &MapScreen::ShowConfirmPrestige);
    bindings.Register<MapScreen>("MapScreen", "ShowPrestigeCurrencyInfo", &MapScreen::ShowPrestigeCurrencyInfo);
    bindings.Register<MapScreen>("MapScreen", "ShowBadgesScreen", &MapScreen::ShowBadgesScreen);
    bindings.Register<MapScreen>("MapScreen", "OnScrollValueChange", &MapScreen::OnScrollValueChange);
    components.Register<LocationPanel>("LocationPanel");
    // The counter and the plane are driven from code, through calls that take callbacks or hand
    // back tweens, so they have no UI actions.
    components.Register<PrestigeCounter>("PrestigeCounter");
    components.Register<Plane>("Plane");
    components.Register<ConfirmPrestigeScreen>("ConfirmPrestigeScreen");
    bindings.Register<ConfirmPrestigeScreen>("ConfirmPrestigeScreen", "Prestige", &ConfirmPrestigeScreen::Prestige);
    bindings.Register<ConfirmPrestigeScreen>(
        "ConfirmPrestigeScreen", "PrestigeWithoutResetProgress", &ConfirmPrestigeScreen::PrestigeWithoutResetProgress);
    bindings.Register<ConfirmPrestigeScreen>(
        "ConfirmPrestigeScreen", "ShowFishInfo", &ConfirmPrestigeScreen::ShowFishInfo);
    components.Register<PrestigeFailedScreen>("PrestigeFailedScreen");
    // Retry is bound for the button alone; the back key reaches the same method through the Back
    // override.
    bindings.Register<PrestigeFailedScreen>("PrestigeFailedScreen", "Retry", &PrestigeFailedScreen::Retry);
    // The view and the screen are separate components: the view decides whether the popup opens,
    // the screen fills in its text when it does.
    components.Register<PrestigeSuccessfullView>("PrestigeSuccessfullView");
    components.Register<PrestigeSuccessfullScreen>("PrestigeSuccessfullScreen");
    // The badge types without a header of their own in the list above come in through the others.
    components.Register<BadgesView>("BadgesView");
    components.Register<BadgesScreen>("BadgesScreen");
    components.Register<BadgesGroupPanel>("BadgesGroupPanel");
    bindings.Register<BadgesGroupPanel>("BadgesGroupPanel", "ShowGroup", &BadgesGroupPanel::ShowGroup);
    components.Register<BadgePanel>("BadgePanel");
    bindings.Register<BadgePanel>("BadgePanel", "ShowBadgeInfo", &BadgePanel::ShowBadgeInfo);
    components.Register<BadgesGroupWidget>("BadgesGroupWidget");
    // Both badge widgets bind their own Hide, so an action has to name the widget it means to
    // close.
    bindings.Register<BadgesGroupWidget>("BadgesGroupWidget", "Hide", &BadgesGroupWidget::Hide);
    components.Register<BadgeInfoWidget>("BadgeInfoWidget");
    bindings.Register<BadgeInfoWidget>("BadgeInfoWidget", "Hide", &BadgeInfoWidget::Hide);
    components.Register<GlobalInfoPanel>("GlobalInfoPanel");
    bindings.Register<GlobalInfoPanel>(
        "GlobalInfoPanel", "ShowMostProfitableInfo", &GlobalInfoPanel::ShowMostProfitableInfo);
    bindings.Register<GlobalInfoPanel>(
        "GlobalInfoPanel", "ShowLessProfitableInfo", &GlobalInfoPanel::ShowLessProfitableInfo);
}

} // namespace Screens::Progress
