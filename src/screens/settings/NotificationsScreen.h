#pragma once

#include "game/scene/screens/Popup.h"
#include "platform/scene/ComponentRef.h"

#include <string>

namespace Engagement::Notifications {
class NotificationsController;
}

namespace Screens::Settings {

/// The notifications panel of the settings: four on/off switches for the reminders of offline
/// earnings, daily rewards, deals and the free spins, read from the notifications controller
/// each time the panel opens; a switch stores its choice through the controller. Fields:
/// "_notificationsModule" (module key), and the button objects "_offlineOn", "_offlineOff",
/// "_dailyRewardsOn", "_dailyRewardsOff", "_dealsOn", "_dealsOff", "_spinWheelOn",
/// "_spinWheelOff". Template: `assets/screens/settings/SettingsNotifications.json`.
class NotificationsScreen final : public Game::Popup
{
public:
    void SetOfflineNotificationsOn();
    void SetOfflineNotificationsOff();
    void SetDailyRewardsNotificationsOn();
    void SetDailyRewardsNotificationsOff();
    void SetDealsNotificationsOn();
    void SetDealsNotificationsOff();
    void SetSpinWheelNotificationsOn();
    void SetSpinWheelNotificationsOff();

    /// Shows the switches as the controller holds them, also when the panel is open already.
    [[nodiscard]] bool Show() override;

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    Engagement::Notifications::NotificationsController* Controller() const;
    using Setter = void (Engagement::Notifications::NotificationsController::*)(bool);
    void SetFlag(Setter set, bool enabled);
    void ShowSwitches();

    std::string _notificationsModule = "Notifications";
    Platform::ComponentRef<Platform::Transform> _offlineOn;
    Platform::ComponentRef<Platform::Transform> _offlineOff;
    Platform::ComponentRef<Platform::Transform> _dailyRewardsOn;
    Platform::ComponentRef<Platform::Transform> _dailyRewardsOff;
    Platform::ComponentRef<Platform::Transform> _dealsOn;
    Platform::ComponentRef<Platform::Transform> _dealsOff;
    Platform::ComponentRef<Platform::Transform> _spinWheelOn;
    Platform::ComponentRef<Platform::Transform> _spinWheelOff;
};

} // namespace Screens::Settings
