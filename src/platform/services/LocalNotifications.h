#pragma once

#include "platform/services/ServicesSwitches.h"
#include "platform/time/Scheduler.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

/// The answer of the player to the question whether the game may post notifications.
enum class ENotificationPermission : int
{
    NotRequested = 0,
    Allowed = 1,
    Denied = 2,
    DeniedDontAskAgain = 3,
    RequestPending = 4,
    Blocked = 5,
};

/// How much a channel's notifications interrupt.
enum class ENotificationImportance : int
{
    None = 0,
    Low = 2,
    Default = 3,
    High = 4,
};

/// One local notification: what the player reads, the icons, and when it fires (seconds since
/// 1970-01-01 UTC on the device clock). `kind` names what it reminds of, for the schedule file.
struct LocalNotification
{
    std::string kind;
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    double fireTime = 0.0;
};

/// The phone's local notifications on a desktop. The permission question is asked once per data
/// folder: the answer of the "notifications" switch arrives on the next frame and is kept in
/// "notifications-permission.txt". Posted notifications make up the schedule, written to
/// "notifications.json" in the data folder at every change ({"notifications": [{"kind",
/// "channel", "title", "text", "smallIcon", "largeIcon", "fireTime", "fireTimeUtc"}]}); a
/// notification whose time comes while the game runs is logged as shown and leaves the
/// schedule. Main thread only.
class LocalNotifications final
{
public:
    static constexpr std::string_view kScheduleFile = "notifications.json";
    static constexpr std::string_view kPermissionFile = "notifications-permission.txt";
    /// A longer schedule is not a game's: the oldest entries beyond it are dropped.
    static constexpr size_t kMaxScheduled = 512;

    LocalNotifications(const ServicesSwitches& switches, std::filesystem::path dataDir);
    ~LocalNotifications();
    LocalNotifications(const LocalNotifications&) = delete;
    LocalNotifications& operator=(const LocalNotifications&) = delete;

    /// Asks the player unless an answer is kept; the status is RequestPending until it arrives.
    void RequestPermission();

    ENotificationPermission Permission() const { return _permission; }

    void RegisterGroup(const std::string& id, const std::string& name, const std::string& description);
    void RegisterChannel(
        const std::string& groupId, const std::string& id, const std::string& name, const std::string& description,
        ENotificationImportance importance);

    bool HasGroup(std::string_view id) const;
    bool HasChannel(std::string_view id) const;

    /// Schedules a notification on a registered channel; false (logged) without the permission
    /// or on an unknown channel.
    bool Send(const std::string& channelId, LocalNotification notification);
    /// Cancels every scheduled notification of the game.
    void CancelAll();

    const std::vector<LocalNotification>& Scheduled() const { return _scheduled; }

    static const char* PermissionName(ENotificationPermission permission);

private:
    struct Channel
    {
        std::string groupId;
        std::string id;
        std::string name;
        std::string description;
        ENotificationImportance importance = ENotificationImportance::Default;
    };

    void WriteSchedule() const;
    void ShowDue();
    void KeepAnswer() const;

    const ServicesSwitches& _switches;
    std::filesystem::path _dataDir;
    ENotificationPermission _permission = ENotificationPermission::NotRequested;
    std::vector<std::string> _groups;
    std::vector<Channel> _channels;
    std::vector<LocalNotification> _scheduled;
    std::vector<std::string> _scheduledChannels;
    ScheduleHandle _answer;
    ScheduleHandle _watch;
};

} // namespace Platform
