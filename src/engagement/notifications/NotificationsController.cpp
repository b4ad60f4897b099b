/*
 * Schedules local notifications when the game pauses and cancels them when it resumes. Init loads
 * the player's four switches, subscribes to pause changes and polls once a frame until the
 * permission request is answered. SetAllNotifications turns the state of the generators, daily
 * rewards, deals and spin wheel into delays in seconds, and Send and SendNotification translate
 * and post them. Dispose schedules the whole set one last time.
 */
#include "engagement/notifications/NotificationsController.h"

#include "economy/generators/GeneratorsModule.h"
#include "economy/generators/OfflineGeneratorsController.h"
#include "engagement/dailyrewards/TimerActionProgresiveRewardController.h"
#include "engagement/dailyrewards/TimerActionProgresiveRewardModule.h"
#include "engagement/deals/Deal.h"
#include "engagement/deals/DealController.h"
#include "engagement/deals/DealsController.h"
#include "engagement/deals/DealsModule.h"
#include "engagement/notifications/NotificationsModule.h"
#include "engagement/rewardedactions/TimerActionRewardedController.h"
#include "engagement/rewardedactions/TimerActionRewardedModule.h"
#include "framework/log/Log.h"
#include "framework/pause/PauseManager.h"
#include "framework/timers/CountdownTimer.h"
#include "framework/timers/DateTime.h"
#include "framework/timers/TimeHelper.h"
#include "platform/app/Engine.h"
#include "platform/io/Preferences.h"
#include "platform/services/LocalNotifications.h"

#include <cmath>

namespace Engagement::Notifications {

namespace {
constexpr std::string_view kLogClass = "NotificationsController";
/// More spin reminders than this are not useful to anyone.
constexpr int kMaxSpinNotifications = 50;

// Null while no engine is running; ReadFlag and SetFlag both allow for that.
Platform::Preferences* Prefs()
{
    return Platform::Engine::HasCurrent() ? &Platform::Engine::Current().GetPreferences() : nullptr;
}

bool ReadFlag(std::string_view key)
{
    Platform::Preferences* prefs = Prefs();
    // A switch is on by default, both when its key was never stored and when there are no
    // preferences. A stored value other than 1 turns it off.
    return prefs == nullptr || prefs->GetInt(key, 1) == 1;
}

std::string Translate(const std::string& term)
{
    return Platform::Engine::HasCurrent() ? Platform::Engine::Current().GetLocalisation().Translate(term) : term;
}
} // namespace

// The _alive token carries no data. Next-frame callbacks watch it through weak pointers and do
// nothing once it is gone.
NotificationsController::NotificationsController(NotificationsModule& context, Platform::LocalNotifications& service)
    : _context(context)
    , _service(service)
    , _alive(std::make_shared<bool>(true))
{
    // Asked for here, so that the request has been made before Init starts to poll for its answer.
    _service.RequestPermission();
}

NotificationsController::~NotificationsController() = default;

void NotificationsController::Init()
{
    // The switches are loaded before the pause subscription because a pause reads them. They are
    // set directly, so no change event is raised.
    _offlineNotificationsEnabled = ReadFlag(kOfflineKey);
    _dailyRewardsNotificationsEnabled = ReadFlag(kDailyRewardsKey);
    _dealsNotificationsEnabled = ReadFlag(kDealsKey);
    _spinWheelNotificationsEnabled = ReadFlag(kSpinWheelKey);
    if (Framework::PauseManager* pause = Framework::PauseManager::Instance())
    {
        // The callback captures this, so the subscription must not outlive the controller; Dispose
        // resets it.
        _pauseSubscription = pause->OnPauseChange().Subscribe([this](bool paused) {
            if (paused)
            {
                SetAllNotifications();
            }
            else
            {
                CancelAllNotifications();
            }
        });
    }
    Framework::Log::Notice(kLogClass, "Notifications permision...");
    Framework::Log::Notice(
        kLogClass, "Notifications permision: {0}", Platform::LocalNotifications::PermissionName(_service.Permission()));
    // Must be weak: a shared copy in the callback would keep the token alive, and the check would
    // pass even after Dispose.
    std::weak_ptr<bool> alive = _alive;
    Platform::Engine::Current().GetScheduler().NextFrame([this, alive]() {
        if (!alive.expired())
        {
            PermissionStep();
        }
    });
}

void NotificationsController::PermissionStep()
{
    // Each pending answer queues just one more check for the next frame. A refusal ends the wait
    // as well as a grant does.
    if (_service.Permission() == Platform::ENotificationPermission::RequestPending)
    {
        std::weak_ptr<bool> alive = _alive;
        Platform::Engine::Current().GetScheduler().NextFrame([this, alive]() {
            if (!alive.expired())
            {
                PermissionStep();
            }
        });
        return;
    }
    Framework::Log::Notice(
        kLogClass, "Notifications permision: {0}", Platform::LocalNotifications::PermissionName(_service.Permission()));
    RegisterChannels();
    // The game is running at this point, so whatever is still scheduled is cleared until the next
    // pause.
    CancelAllNotifications();
    // Says only that the request was answered, not that it was granted.
    _permissionResolved = true;
}

void NotificationsController::Dispose()
{
    // Dropped first, so that no pause change can schedule or cancel anything during the rest of
    // the teardown.
    _pauseSubscription.Reset();
    // Scheduling reads other modules through the context, so it is skipped once the modules
    // manager is gone.
    if (_context.GetModulesManager() != nullptr)
    {
        SetAllNotifications();
    }
    _onOfflineChange.Clear();
    _onDailyRewardsChange.Clear();
    _onDealsChange.Clear();
    _onSpinWheelChange.Clear();
    // A PermissionStep still queued for the next frame now finds its weak pointer expired and
    // returns without touching this object.
    _alive.reset();
}

void NotificationsController::SetFlag(bool& flag, bool enabled, std::string_view key, Platform::Event<bool>& event)
{
    // Setting the same value again neither writes to the preferences nor raises the event.
    if (flag == enabled)
    {
        return;
    }
    // Stored before the event, so listeners that query the controller see the new value.
    // Notifications already scheduled stay as they are until the next SetAllNotifications.
    flag = enabled;
    if (Platform::Preferences* prefs = Prefs())
    {
        prefs->SetInt(key, enabled ? 1 : 0);
    }
    event.Raise(enabled);
}

void NotificationsController::SetOfflineNotificationsEnabled(bool enabled)
{
    SetFlag(_offlineNotificationsEnabled, enabled, kOfflineKey, _onOfflineChange);
}

void NotificationsController::SetDailyRewardsNotificationsEnabled(bool enabled)
{
    SetFlag(_dailyRewardsNotificationsEnabled, enabled, kDailyRewardsKey, _onDailyRewardsChange);
}

void NotificationsController::SetDealsNotificationsEnabled(bool enabled)
{
    SetFlag(_dealsNotificationsEnabled, enabled, kDealsKey, _onDealsChange);
}

void NotificationsController::SetSpinWheelNotificationsEnabled(bool enabled)
{
    SetFlag(_spinWheelNotificationsEnabled, enabled, kSpinWheelKey, _onSpinWheelChange);
}

void NotificationsController::Send(std::string_view kind, std::string_view termPrefix, double delay)
{
    // The prefix "DailyReward" gives the terms "Notification_DailyReward_Title" and
    // "Notification_DailyReward_Message".
    const std::string prefix = "Notification_" + std::string(termPrefix);
    SendNotification(kind, Translate(prefix + "_Title"), Translate(prefix + "_Message"), delay);
}

void NotificationsController::SetAllNotifications()
{
    // Each pause schedules the whole set afresh; what an earlier pause scheduled would otherwise
    // reach the player twice.
    _service.CancelAll();
    const NotificationsSettings& settings = _context.Settings();
    // The end and refresh times below are on this same clock, so subtracting now turns them into
    // delays.
    const double now = Framework::TimeHelper::RealtimeSinceStartup();

    if (_offlineNotificationsEnabled)
    {
        const Economy::Generators::GeneratorsModule* generators = _context.Generators();
        if (generators != nullptr && generators->Offline() != nullptr)
        {
            // The maximum offline time is used whole as the delay, counted from the moment of
            // scheduling.
            Send("OfflineReward", "OfflineReward", generators->Offline()->MaxOfflineTime());
        }
    }
    if (_dailyRewardsNotificationsEnabled)
    {
        const DailyRewards::TimerActionProgresiveRewardModule* daily = _context.DailyRewards();
        if (daily != nullptr && daily->IsInitialized() && daily->Controller() != nullptr)
        {
            // A reward that is ready gets a reminder after the configured delay; otherwise the
            // notification is timed for the refresh.
            if (daily->Controller()->CanTakeReward())
            {
                Send("DailyRewardClaim", "DailyRewardClaim", settings.InstantNotificationDelay());
            }
            else
            {
                Send("DailyReward", "DailyReward", daily->Controller()->RefreshTime() - now);
            }
        }
    }
    if (_dealsNotificationsEnabled)
    {
        const Deals::DealsModule* deals = _context.DealsModule();
        if (deals != nullptr && deals->IsInitialized() && deals->Controller() != nullptr)
        {
            for (const Deals::DealController* deal : deals->Controller()->UnlockedDeals())
            {
                // Only a deal waiting in its cooldown becomes new later.
                if (deal->State() == Deals::EDealState::Cooldown && deal->Model().HasCooldownTimer())
                {
                    Send("NewDeal", "NewDeal", deal->CooldownEndTime() - now);
                }
            }
            for (const Deals::DealController* deal : deals->Controller()->ActiveDeals())
            {
                if (deal->Model().HasActiveTimer())
                {
                    // The warning comes ahead of the end: with 3600 seconds left and a lead of
                    // 600, it is due in 3000. With less than the lead left the delay turns
                    // negative, and SendNotification drops it.
                    Send(
                        "DealOverSoon",
                        "DealOverSoon",
                        deal->ActiveEndTime() - now - settings.DealOverSoonNotificationDelay());
                }
            }
        }
    }
    if (_spinWheelNotificationsEnabled)
    {
        const RewardedActions::TimerActionRewardedModule* spin = _context.SpinWheel();
        const RewardedActions::TimerActionRewardedController* controller =
            spin != nullptr ? spin->Controller() : nullptr;
        if (spin != nullptr && spin->IsInitialized() && controller != nullptr)
        {
            // With 5 rewards in total and 2 left, 3 refills are missing. When none is missing the
            // loop below doesn't run.
            const int missing = std::min(controller->TotalRewards() - controller->RewardsLeft(), kMaxSpinNotifications);
            // Cut to whole seconds: 59.8 becomes 59.
            const double first = std::trunc(controller->RefreshTime() - now);
            const auto* countdown = dynamic_cast<const Framework::CountdownTimer*>(controller->RefreshTimer());
            // Without a countdown the later refills have no known time; only the next is told.
            const int count = countdown != nullptr ? missing : std::min(missing, 1);
            const double step = countdown != nullptr ? countdown->CountdownDuration() : 0.0;
            for (int i = 0; i < count; i++)
            {
                // One notification for each refill: with first at 600, a step of 1800 and a count
                // of 3, the delays are 600, 2400 and 4200. If the first is already past, the later
                // ones can still be sent.
                Send("NewSpinWheel", "NewSpinWheel", first + i * step);
            }
        }
    }
    // The three reminders depend on none of the four switches.
    Send("ShortTimeReminder", "ShortTimeReminder", settings.ShortTimeReminderNotificationDelay());
    Send("MediumTimeReminder", "MediumTimeReminder", settings.MediumTimeReminderNotificationDelay());
    Send("LongTimeReminder", "LongTimeReminder", settings.LongTimeReminderNotificationDelay());
}

void NotificationsController::CancelAllNotifications()
{
    _service.CancelAll();
}

void NotificationsController::SendNotification(
    std::string_view kind, const std::string& title, const std::string& text, double delay)
{
    // NaN would slip past the comparison with 0, so finiteness is tested as well.
    if (!std::isfinite(delay) || delay <= 0.0)
    {
        // Its moment has passed already: posting it would fire it at once.
        Framework::Log::Notice(kLogClass, "No {0} notification: its time has come already", kind);
        return;
    }
    // Delays come from the clock that starts with the game, but the service takes a wall-clock
    // time in Unix seconds. Without an engine, the timestamp is brought to the Unix epoch by
    // subtracting the offset, which is added back below for the date in the log.
    const double wallNow = Platform::Engine::HasCurrent()
        ? Platform::Engine::Current().WallClock().UtcNowUnixSeconds()
        : Framework::TimeHelper::GetTimestamp() - Framework::TimeHelper::kUnixEpochOffset;
    const double fireTime = wallNow + delay;
    const std::string when =
        Framework::TimeHelper::GetDateTime(fireTime + Framework::TimeHelper::kUnixEpochOffset).ToString();
    Framework::Log::Notice(kLogClass, "NOTIFICATION: {0} : {1} - {2}", when, title, text);
    // Tested after the log line, so the planned schedule can be read in the log even without
    // permission.
    if (_service.Permission() != Platform::ENotificationPermission::Allowed)
    {
        return;
    }
    Platform::LocalNotification notification;
    notification.kind = std::string(kind);
    notification.title = title;
    notification.text = text;
    notification.smallIcon = "small";
    notification.largeIcon = "big";
    notification.fireTime = fireTime;
    _service.Send(std::string(kDefault), std::move(notification));
}

void NotificationsController::RegisterChannels()
{
    if (_service.Permission() == Platform::ENotificationPermission::Allowed)
    {
        _service.RegisterGroup("Main", "Main", "Main");
    }
    // Registered whatever the permission is. SendNotification posts to this same kDefault channel,
    // so the two must keep using one id.
    _service.RegisterChannel(
        "Main", std::string(kDefault), "Default", "Default notifications", Platform::ENotificationImportance::Default);
}

} // namespace Engagement::Notifications
