#pragma once

#include "platform/core/Event.h"

#include <string>
#include <string_view>

namespace Platform {
class LocalNotifications;
}

namespace Engagement::Notifications {

class NotificationsModule;

/// Schedules the game's local notifications whenever the application pauses and cancels them
/// when it resumes; keeps the player's four switches. Main thread only.
class NotificationsController final
{
public:
    static constexpr std::string_view kDefault = "Normal";
    static constexpr std::string_view kOfflineKey = "OfflineNotifications";
    static constexpr std::string_view kDailyRewardsKey = "DailyRewardsNotifications";
    static constexpr std::string_view kDealsKey = "DealsNotifications";
    static constexpr std::string_view kSpinWheelKey = "SpinWheelNotifications";

    /// Asks the platform for the permission to post notifications.
    NotificationsController(NotificationsModule& context, Platform::LocalNotifications& service);
    ~NotificationsController();
    NotificationsController(const NotificationsController&) = delete;
    NotificationsController& operator=(const NotificationsController&) = delete;

    /// Reads the switches, follows the pauses and starts the permission routine, which registers
    /// the channels and cancels what an earlier run left scheduled once the player has answered.
    void Init();
    /// Leaves the pauses, schedules the set once more while the module's manager lives, and drops
    /// the change subscribers.
    void Dispose();

    bool OfflineNotificationsEnabled() const { return _offlineNotificationsEnabled; }

    bool DailyRewardsNotificationsEnabled() const { return _dailyRewardsNotificationsEnabled; }

    bool DealsNotificationsEnabled() const { return _dealsNotificationsEnabled; }

    bool SpinWheelNotificationsEnabled() const { return _spinWheelNotificationsEnabled; }

    /// Writing a new value stores it as 1 or 0 and raises its change event; the same value does
    /// nothing.
    void SetOfflineNotificationsEnabled(bool enabled);
    void SetDailyRewardsNotificationsEnabled(bool enabled);
    void SetDealsNotificationsEnabled(bool enabled);
    void SetSpinWheelNotificationsEnabled(bool enabled);

    Platform::Sink<bool> OnOfflineNotificationsEnabledChange() { return Platform::Sink<bool>(_onOfflineChange); }

    Platform::Sink<bool> OnDailyRewardsNotificationsEnabledChange()
    {
        return Platform::Sink<bool>(_onDailyRewardsChange);
    }

    Platform::Sink<bool> OnDealsNotificationsEnabledChange() { return Platform::Sink<bool>(_onDealsChange); }

    Platform::Sink<bool> OnSpinWheelNotificationsEnabledChange() { return Platform::Sink<bool>(_onSpinWheelChange); }

    /// Schedules every notification that applies now (a delay of 0 or less is not posted).
    void SetAllNotifications();
    void CancelAllNotifications();
    /// Logs the notification and posts it when the player allowed notifications.
    void SendNotification(std::string_view kind, const std::string& title, const std::string& text, double delay);
    void RegisterChannels();

    /// Whether the permission routine has finished.
    bool PermissionResolved() const { return _permissionResolved; }

private:
    void SetFlag(bool& flag, bool enabled, std::string_view key, Platform::Event<bool>& event);
    void Send(std::string_view kind, std::string_view termPrefix, double delay);
    void PermissionStep();

    NotificationsModule& _context;
    Platform::LocalNotifications& _service;
    bool _offlineNotificationsEnabled = true;
    bool _dailyRewardsNotificationsEnabled = true;
    bool _dealsNotificationsEnabled = true;
    bool _spinWheelNotificationsEnabled = true;
    bool _permissionResolved = false;
    Platform::Subscription _pauseSubscription;
    Platform::Event<bool> _onOfflineChange;
    Platform::Event<bool> _onDailyRewardsChange;
    Platform::Event<bool> _onDealsChange;
    Platform::Event<bool> _onSpinWheelChange;
    std::shared_ptr<bool> _alive;
};

} // namespace Engagement::Notifications
