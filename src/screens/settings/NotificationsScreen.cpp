/*
 * Shows four notification switches and passes presses on to the notifications controller. The
 * screen keeps no copy of the flags: each press goes through SetFlag, which calls the matching
 * controller setter and then redraws the four pairs from the controller's getters. The controller
 * is looked up again for each use, because its module may be absent or not yet initialised; in
 * that case the switches are drawn as on and a press stores nothing.
 */
#include "screens/settings/NotificationsScreen.h"

#include "engagement/notifications/NotificationsController.h"
#include "engagement/notifications/NotificationsModule.h"
#include "framework/log/Log.h"
#include "framework/modules/ModulesManager.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "services/audio/GameAudioController.h"

namespace Screens::Settings {

namespace {
// Exactly one object of the pair ends up active when both exist; a missing one is skipped without
// affecting the other.
void ShowPair(Platform::Transform* on, Platform::Transform* off, bool isOn)
{
    if (on != nullptr)
    {
        on->GetGameObject().SetActive(isOn);
    }
    if (off != nullptr)
    {
        off->GetGameObject().SetActive(!isOn);
    }
}
} // namespace

// Null when no module has this key, when the module is of another type (the dynamic_cast then
// yields null) or when it has not been initialised. Callers must check the result.
Engagement::Notifications::NotificationsController* NotificationsScreen::Controller() const
{
    auto* module = dynamic_cast<Engagement::Notifications::NotificationsModule*>(
        Framework::ModulesManager::Get(_notificationsModule));
    return module != nullptr && module->IsInitialized() ? module->Controller() : nullptr;
}

bool NotificationsScreen::Show()
{
    // Objects that are off keep their state, so the switches are set before the panel shows.
    ShowSwitches();
    return Popup::Show();
}

void NotificationsScreen::ShowSwitches()
{
    Engagement::Notifications::NotificationsController* controller = Controller();
    if (controller == nullptr)
    {
        Framework::Log::Warn("NotificationsScreen", "The notifications have not started; the switches show them on");
    }
    // The null test comes first in each condition, so a missing controller short-circuits to on
    // and is never dereferenced.
    ShowPair(_offlineOn.Get(), _offlineOff.Get(), controller == nullptr || controller->OfflineNotificationsEnabled());
    ShowPair(
        _dailyRewardsOn.Get(),
        _dailyRewardsOff.Get(),
        controller == nullptr || controller->DailyRewardsNotificationsEnabled());
    ShowPair(_dealsOn.Get(), _dealsOff.Get(), controller == nullptr || controller->DealsNotificationsEnabled());
    ShowPair(
        _spinWheelOn.Get(), _spinWheelOff.Get(), controller == nullptr || controller->SpinWheelNotificationsEnabled());
}

// Takes a pointer to the controller's setter, so the eight press handlers share one path. Without
// a controller the call is skipped, and a press on "off" ends with the switch drawn as on again.
void NotificationsScreen::SetFlag(Setter set, bool enabled)
{
    if (auto* controller = Controller())
    {
        (controller->*set)(enabled);
    }
    // Redrawn from the controller after the setter has run, so the switches show the value it
    // actually holds, not the one requested.
    ShowSwitches();
    if (auto* audio = Services::Audio::GameAudioController::Instance())
    {
        audio->PlaySwitchSound();
    }
}

using Engagement::Notifications::NotificationsController;

// This handler and the seven below differ only in the setter and the value they hand to SetFlag.
void NotificationsScreen::SetOfflineNotificationsOn()
{
    SetFlag(&NotificationsController::SetOfflineNotificationsEnabled, true);
}

void NotificationsScreen::SetOfflineNotificationsOff()
{
    SetFlag(&NotificationsController::SetOfflineNotificationsEnabled, false);
}

void NotificationsScreen::SetDailyRewardsNotificationsOn()
{
    SetFlag(&NotificationsController::SetDailyRewardsNotificationsEnabled, true);
}

void NotificationsScreen::SetDailyRewardsNotificationsOff()
{
    SetFlag(&NotificationsController::SetDailyRewardsNotificationsEnabled, false);
}

void NotificationsScreen::SetDealsNotificationsOn()
{
    SetFlag(&NotificationsController::SetDealsNotificationsEnabled, true);
}

void NotificationsScreen::SetDealsNotificationsOff()
{
    SetFlag(&NotificationsController::SetDealsNotificationsEnabled, false);
}

void NotificationsScreen::SetSpinWheelNotificationsOn()
{
    SetFlag(&NotificationsController::SetSpinWheelNotificationsEnabled, true);
}

void NotificationsScreen::SetSpinWheelNotificationsOff()
{
    SetFlag(&NotificationsController::SetSpinWheelNotificationsEnabled, false);
}

void NotificationsScreen::Deserialize(const Platform::FieldReader& fields)
{
    Popup::Deserialize(fields);
    fields.Read("_notificationsModule", _notificationsModule);
    _offlineOn.Read(fields, "_offlineOn");
    _offlineOff.Read(fields, "_offlineOff");
    _dailyRewardsOn.Read(fields, "_dailyRewardsOn");
    _dailyRewardsOff.Read(fields, "_dailyRewardsOff");
    _dealsOn.Read(fields, "_dealsOn");
    _dealsOff.Read(fields, "_dealsOff");
    _spinWheelOn.Read(fields, "_spinWheelOn");
    _spinWheelOff.Read(fields, "_spinWheelOff");
}

} // namespace Screens::Settings
