/*
 * Fills two registries of the engine, one for component types and one for UI bindings, so that the
 * settings components can be named from templates. Where a component has operations, they are
 * bound right after its type and under the same string, so the two strings must stay equal. The
 * names are plain text that the compiler does not check against the classes: renaming a C++ class
 * or method leaves them as they are, and a changed string has to be changed in the templates that
 * use it too.
 */
#include "screens/settings/SettingsScreenTypes.h"

#include "platform/app/Engine.h"
#include "platform/ui/UiAction.h"
#include "platform/ui/UiSystem.h"
#include "screens/settings/CloudScreen.h"
#include "screens/settings/ConfirmPanel.h"
#include "screens/settings/LanguageScreen.h"
#include "screens/settings/NotificationsScreen.h"
#include "screens/settings/SettingsLink.h"
#include "screens/settings/SettingsScreen.h"

namespace Screens::Settings {

void RegisterSettingsScreenTypes(Platform::Engine& engine)
{
    auto& types = engine.ComponentTypes();
    auto& bindings = engine.GetUi().GetBindings();

    types.Register<SettingsScreen>("SettingsScreen");
    // The table has one pointer type for all its rows, a `void` member of `SettingsScreen` without
    // parameters, which lets a single loop bind them. A method that takes an argument or returns a
    // value does not convert to that type and fails to compile here.
    for (const auto& [name, operation] : std::initializer_list<std::pair<const char*, void (SettingsScreen::*)()>>{
             {"SetMusicOn", &SettingsScreen::SetMusicOn},
             {"SetMusicOff", &SettingsScreen::SetMusicOff},
             {"SetSoundOn", &SettingsScreen::SetSoundOn},
             {"SetSoundOff", &SettingsScreen::SetSoundOff},
             {"GameServicesConnect", &SettingsScreen::GameServicesConnect},
             {"GameServicesDisconnect", &SettingsScreen::GameServicesDisconnect},
             {"ShowRanking", &SettingsScreen::ShowRanking},
             {"Support", &SettingsScreen::Support},
             {"SettingsWarning", &SettingsScreen::SettingsWarning},
             {"ShowNotificationsSettings", &SettingsScreen::ShowNotificationsSettings},
             {"ShowLanguageSettings", &SettingsScreen::ShowLanguageSettings},
             {"ShowCloudSettings", &SettingsScreen::ShowCloudSettings},
             {"ShowCredits", &SettingsScreen::ShowCredits},
         })
    {
        bindings.Register<SettingsScreen>("SettingsScreen", name, operation);
    }

    types.Register<SettingsLink>("SettingsLink");
    bindings.Register<SettingsLink>("SettingsLink", "Show", &SettingsLink::Show);

    types.Register<LanguageScreen>("LanguageScreen");
    types.Register<LanguageButton>("LanguageButton");
    // The language choice is bound on the button, not on `LanguageScreen`, so the press reaches
    // the one button that was tapped.
    bindings.Register<LanguageButton>("LanguageButton", "SetLanguage", &LanguageButton::SetLanguage);

    types.Register<NotificationsScreen>("NotificationsScreen");
    // The operations carry no argument, so the wanted state lies in the name and each kind of
    // notification takes two rows, one for on and one for off.
    for (const auto& [name, operation] : std::initializer_list<std::pair<const char*, void (NotificationsScreen::*)()>>{
             {"SetOfflineNotificationsOn", &NotificationsScreen::SetOfflineNotificationsOn},
             {"SetOfflineNotificationsOff", &NotificationsScreen::SetOfflineNotificationsOff},
             {"SetDailyRewardsNotificationsOn", &NotificationsScreen::SetDailyRewardsNotificationsOn},
             {"SetDailyRewardsNotificationsOff", &NotificationsScreen::SetDailyRewardsNotificationsOff},
             {"SetDealsNotificationsOn", &NotificationsScreen::SetDealsNotificationsOn},
             {"SetDealsNotificationsOff", &NotificationsScreen::SetDealsNotificationsOff},
             {"SetSpinWheelNotificationsOn", &NotificationsScreen::SetSpinWheelNotificationsOn},
             {"SetSpinWheelNotificationsOff", &NotificationsScreen::SetSpinWheelNotificationsOff},
         })
    {
        bindings.Register<NotificationsScreen>("NotificationsScreen", name, operation);
    }

    types.Register<CloudScreen>("CloudScreen");
    bindings.Register<CloudScreen>("CloudScreen", "LoadGame", &CloudScreen::LoadGame);
    bindings.Register<CloudScreen>("CloudScreen", "SaveGame", &CloudScreen::SaveGame);
    bindings.Register<CloudScreen>("CloudScreen", "DeleteGame", &CloudScreen::DeleteGame);
    types.Register<ConfirmPanel>("ConfirmPanel");
}

} // namespace Screens::Settings
